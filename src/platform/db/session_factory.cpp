#include "platform/db/session_factory.h"

#include "platform/db/address_secrets.h"
#include "platform/db/driver.h"
#include "platform/db/errors.h"

namespace platform::db {

std::shared_ptr<Session> openSession(const ParameterList& params) {
    const std::string server = params.value("SERVER NAME").value_or("");
    if (server.empty()) throw DatabaseError("No database given (SERVER NAME is empty)");
    if (const Driver* driver = driverFor(server)) return driver->open(params);
    throw DatabaseError("'" + shownAddress(server) +
                        "' is not an embedded database folder nor a PostgreSQL server address "
                        "(postgresql://user@host/database or host=... dbname=...)");
}

}  // namespace platform::db
