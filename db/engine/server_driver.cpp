// The host database contract on a PostgreSQL server (db/postgres) as an
// engine of the database layer: the session-private tables live in each
// session's temporary schema, made by its first write to one; the module's
// role is a login role whose password the server checks.

#include "db/catalogue/catalogue.h"
#include "db/engine/drivers.h"
#include "platform/db/postgres/pg_driver.h"

std::unique_ptr<platform::db::Driver> dorvel::serverDriver() {
    const auto sessionTables = catalogue::sessionTableNames();
    std::vector<std::string> bareNames;
    for (const std::string& table : sessionTables) bareNames.push_back(table.substr(table.find('.') + 1));
    return std::make_unique<platform::db::postgres::PgDriver>(platform::db::postgres::PgDriver::Config{
        {sessionTables.begin(), sessionTables.end()},
        {"", "dorvel.papel_login", {"dorvel.empresa", "dorvel.nls_date_format"}, bareNames}});
}
