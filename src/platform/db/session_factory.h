#pragma once
#include "platform/db/parameter_list.h"

#include <memory>

namespace platform::db {

class Session;

// Opens a session from a connection's parameter list. SERVER NAME names the
// embedded database folder; USER NAME and PASSWORD are checked against its
// users.
std::shared_ptr<Session> openSession(const ParameterList& params);

}  // namespace platform::db
