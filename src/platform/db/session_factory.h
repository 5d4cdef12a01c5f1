#pragma once
#include "platform/db/parameter_list.h"

#include <memory>

namespace platform::db {

class Session;

// Opens a session from a connection's parameter list with the engine that
// SERVER NAME's form names: a database folder is the embedded engine, a
// server address ("postgresql://..." or "host=... dbname=...") the server
// engine. Any other text is refused, never taken for something to create.
std::shared_ptr<Session> openSession(const ParameterList& params);

}  // namespace platform::db
