// The host database contract on a PostgreSQL server (db/postgres) as an
// engine of the database layer: the session-private tables live in each
// session's temporary schema, made when the session starts; the contract's
// functions check the role's password by a challenge and its answer.

#include "db/catalogue/catalogue.h"
#include "db/engine/drivers.h"
#include "platform/db/postgres/pg_driver.h"

std::unique_ptr<platform::db::Driver> dorvel::serverDriver()
{
    const auto sessionTables = catalogue::sessionTableNames();
    return std::make_unique<platform::db::postgres::PgDriver>(platform::db::postgres::PgDriver::Config{
        {sessionTables.begin(), sessionTables.end()},
        "SELECT dorvel.inicia_sessao()",
        {"dorvel.desafio_papel", "dorvel.habilita_papel", "dorvel.encerra_papel"}});
}
