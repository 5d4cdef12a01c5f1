// The host database contract on a PostgreSQL server (db/postgres) as an
// engine of the database layer: the session-private tables live in each
// session's temporary schema, made when the session starts. Registered when
// the database layer is loaded.

#include "platform/db/postgres/pg_driver.h"

#include <memory>

namespace dorvel::server {
namespace {

const platform::db::DriverRegistration registration(std::make_unique<platform::db::postgres::PgDriver>(
    platform::db::postgres::PgDriver::Config{{"dorvel.dorvel_session", "dorvel_fis.inconsistencia_contabilizacao"},
                                             "SELECT dorvel.inicia_sessao()"}));

}  // namespace
}  // namespace dorvel::server
