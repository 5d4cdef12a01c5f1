#include "platform/db/session_factory.h"

#include "platform/db/sqlite/sqlite_session.h"

namespace platform::db {

std::shared_ptr<Session> openSession(const ParameterList& params) {
    return sqlite::SqliteSession::open(params.value("SERVER NAME").value_or(""),
                                       params.value("USER NAME").value_or(""),
                                       params.value("PASSWORD").value_or(""));
}

}  // namespace platform::db
