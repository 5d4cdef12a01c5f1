#pragma once
#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/statement_forms.h"

#include <optional>

#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::dialect {

// Translates SQL texts written in the server's Oracle dialect into
// PostgreSQL with the same meaning, on the same token stream and with the
// same shared rewrites as the SQLite target (blocks, SET ROLE, DELETE
// without FROM, the (+) mark). The query layer has already replaced each
// ":name" by "?N"; PostgreSQL numbers its parameters "$N".
//
// Rules of this target:
// - a package routine, PACKAGE.ROUTINE with its schema (3 parts), becomes
//   the function schema.package_routine, with "()" added when the text
//   calls it without parentheses; a 2-part routine is already a function;
// - "BEGIN stmt; ... END;" becomes one statement per part, a procedure call
//   as "SELECT function(args)";
// - "SET ROLE name IDENTIFIED BY password" becomes no statement: the role
//   and its password go apart (Translation::roleRequest), and the session
//   connects as the role's login with the password (postgres/pg_session.h),
//   which the server's own authentication checks without the password
//   travelling;
// - session-private tables (Config::sessionTables) lose their schema: the
//   server finds the session's temporary table of that name first, else the
//   database's stored, always empty one;
// - the empty literal '' is NULL, as on the server;
// - SYSDATE -> LOCALTIMESTAMP(0); the bare USER -> the person's login name
//   (on a role's connection the one it carries) in upper case; NVL( -> coalesce(;
// - a || b becomes nullif(concat(a, b), ''): NULL concatenates as the empty
//   text, and an empty result is NULL;
// - a FROM list that mixes commas with JOIN becomes CROSS JOINs, so that an
//   ON condition may name any table before it, as on the server;
// - DECODE becomes CASE, a null search value matching a null;
// - what the SQLite target's rewrite of the operators refuses (calls nested
//   too deep there, CASE operands nested too deep) is refused here too,
//   with the same message, so a statement runs on both engines or neither.
// TO_CHAR with one argument, TRUNC of a date and the text of a value in a
// concatenation are functions of the engine's runtime
// (postgres/oracle_runtime.h).
// Nulls already sort last ascending and first descending, as on the server.
class OracleToPostgres {
public:
    struct Config {
        std::set<std::string> sessionTables;  // lower-case schema.table: "app.session_rows"
    };
    struct Statement {
        std::string sql;
        // parameters[k] is the query's parameter that "$k+1" stands for,
        // counted from 0 ("?1" is 0): each statement numbers only the
        // parameters it uses, as the server wants every one typed by use.
        std::vector<int> parameters;
    };
    struct Translation {
        std::vector<Statement> statements;  // run one after the other; none for a role request
        std::set<std::string> quotedNames;  // names written in double quotes, without them
        // SET ROLE ... IDENTIFIED BY: the role and its password, which no
        // statement holds.
        std::optional<RoleRequest> roleRequest;
    };

    explicit OracleToPostgres(Config config);

    // Throws DialectError for a construct it cannot carry over.
    Translation translate(std::string_view sql) const;

private:
    Config config_;
};

}  // namespace platform::db::dialect
