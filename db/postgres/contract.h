#pragma once
// The host database contract on a PostgreSQL server: the ERP's five schemas
// in one database, the server logic as PL/pgSQL functions, the
// session-private tables as temporary tables made by dorvel.inicia_sessao(),
// database users as login roles, and the module's password-protected role
// as a role that a session takes on only by answering the challenge of
// dorvel.desafio_papel() with what its password makes (dorvel.habilita_papel(),
// platform/db/postgres/role_challenge.h); the server keeps no password.

#include <string>
#include <string_view>

namespace dorvel::server {

// Schemas and tables, without indexes (made after a bulk load).
const std::string& contractTablesSql();
const std::string& contractIndexesSql();
// The server's routines and the grants: the application role alone reads
// and writes the ERP's tables.
std::string contractRoutinesSql(const std::string& role);

// The statement that stores (or replaces) what the server keeps to check
// the password of role: its salt, iteration count and stored key
// (platform/db/postgres/role_challenge.h), never the password itself.
std::string roleVerifierSql(const std::string& role, std::string_view password, int iterations);

}  // namespace dorvel::server
