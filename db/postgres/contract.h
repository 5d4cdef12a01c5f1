#pragma once
// The host database contract on a PostgreSQL server: the ERP's five schemas
// in one database, the server logic as PL/pgSQL functions, the
// session-private tables as temporary tables made by dorvel.inicia_sessao(),
// database users as login roles, and the module's password-protected role
// as a role that only dorvel.habilita_papel() lets a session take on.

#include <string>

namespace dorvel::server {

// Schemas and tables, without indexes (made after a bulk load).
const std::string& contractTablesSql();
const std::string& contractIndexesSql();
// The server's routines and the grants: the application role alone reads
// and writes the ERP's tables.
std::string contractRoutinesSql(const std::string& role);

}  // namespace dorvel::server
