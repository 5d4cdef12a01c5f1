#pragma once
#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/name_rewrite.h"

#include <set>
#include <string>
#include <string_view>

namespace platform::db::dialect {

// Translates SQL texts written in the server's Oracle dialect into SQL the
// embedded SQLite engine runs with the same meaning. It works on tokens, so
// a string literal or a comment is never changed (apart from '' and the
// date literals below), and it keeps everything it has no
// rule for as written. The query layer has already replaced each ":name"
// parameter by "?N" and each "::" by ":".
//
// Rules:
// - server routines (Config::routines) become calls of the SQLite function
//   routineFunctionName(name), with or without parentheses in the text;
// - "BEGIN stmt; stmt; END;" becomes the statements one after another,
//   separated by ';': a procedure call as "SELECT fn(args)", any other
//   statement translated like a top-level one. Such a result holds several
//   statements, and the caller runs them one by one (sqlite3_prepare_v2
//   and its tail pointer) until the tail is blank;
// - "SET ROLE name IDENTIFIED BY password" becomes
//   "SELECT ora_set_role('name', 'password')", both as quoted literals;
// - SYSDATE -> ora_sysdate(), USER -> ora_user(), NVL( -> coalesce(;
// - DELETE without FROM gets its FROM;
// - session-private tables (Config::sessionTables) move to Config::sessionSchema;
// - the (+) outer-join mark becomes LEFT JOIN ... ON (outer_join_rewrite.h);
// - '' becomes NULL;
// - a || b becomes ora_concat(a, b) (concat_rewrite.h);
// - a / b, a + b, a - b become ora_div, ora_add, ora_sub, a longer chain
//   of + and - one flat ora_add_sub: real division, date arithmetic in days
//   (arithmetic_rewrite.h);
// - a d/m/yyyy literal that meets a date (compared with it, BETWEEN, IN)
//   is read as that date (date_literal_rewrite.h);
// - ORDER BY terms sort nulls as the server does (order_nulls_rewrite.h).
// Functions the result calls are registered by registerOracleFunctions()
// (oracle_functions.h) and by the engine (ora_sysdate, ora_user,
// ora_set_role, the routines).
//
// translate() throws DialectError for a construct it cannot carry over; the
// object is immutable and may be shared.
class OracleToSqlite {
public:
    struct Config {
        std::set<std::string> routines;       // lower-case dotted names: "app.pkg_sales.get_company"
        std::set<std::string> sessionTables;  // lower-case schema.table: "app.session_rows"
        std::string sessionSchema = "temp";   // the schema that holds them on the connection
    };

    explicit OracleToSqlite(Config config);

    std::string translate(std::string_view sql) const;

private:
    Config config_;
};

}  // namespace platform::db::dialect
