#pragma once
// The host database contract on a PostgreSQL server: the ERP's five schemas
// in one database, the server logic as PL/pgSQL functions, the
// session-private tables as temporary tables a session makes when it first
// writes one (until then it reads stored tables of the same, empty, names),
// database users as login roles, and the module's password-protected role
// as a login role of the database's own whose password is the role's secret:
// a session takes the role on by connecting as that login
// (dorvel.papel_login()), checked by the server's own authentication.

#include <string>
#include <string_view>

namespace dorvel::server {

// Schemas and tables, without indexes (made after a bulk load).
const std::string& contractTablesSql();
const std::string& contractIndexesSql();
// The server's routines and the grants: the application role alone reads
// the ERP's tables, and writes none.
std::string contractRoutinesSql(const std::string& role);

// The statement that records (or replaces) login as the login role that
// takes the place of role (as the module names it) on this database.
std::string roleLoginSql(const std::string& role, const std::string& login);

}  // namespace dorvel::server
