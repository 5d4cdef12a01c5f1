/*
 * Turns an existing directory into a database session, handing it the login parameters, the server
 * logic and the one translator that the driver's sessions share.
 */
#include "platform/db/sqlite/sqlite_driver.h"

#include "platform/db/sqlite/sqlite_session.h"

#include <system_error>

namespace platform::db::sqlite {

// The parameter is moved from by now, so the translator is built from server_, which must stay
// declared before translator_.
SqliteDriver::SqliteDriver(std::shared_ptr<const FolderServer> server)
        : server_(std::move(server)),
          translator_(dialect::OracleToSqlite::Config{server_->routineNames(), server_->sessionTables(),
                                                      server_->sessionSchema()}) {}

bool SqliteDriver::accepts(std::string_view serverName) const {
    std::error_code error;
    // The error_code overload makes a failed lookup answer false instead of throwing.
    return !serverName.empty() && std::filesystem::is_directory(std::filesystem::path(serverName), error);
}

std::shared_ptr<Session> SqliteDriver::open(const ParameterList& params) const {
    return SqliteSession::open(params.value("SERVER NAME").value_or(""), params.value("USER NAME").value_or(""),
                               params.value("PASSWORD").value_or(""), server_, translator_);
}

}  // namespace platform::db::sqlite
