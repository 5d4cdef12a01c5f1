#pragma once
#include "platform/db/parameter_list.h"

#include <memory>
#include <string>
#include <string_view>

namespace platform::db {

class Session;

// One database engine. A connection's SERVER NAME says which engine serves
// it: each engine recognises the form of its own addresses.
class Driver {
public:
    virtual ~Driver() = default;
    // True when serverName has the form of this engine's addresses.
    virtual bool accepts(std::string_view serverName) const = 0;
    // Opens a session on SERVER NAME as USER NAME with PASSWORD. Throws
    // DatabaseError when the engine refuses.
    virtual std::shared_ptr<Session> open(const ParameterList& params) const = 0;
};

// Keeps a driver in the process-wide list of engines while it lives.
class DriverRegistration {
public:
    explicit DriverRegistration(std::unique_ptr<Driver> driver);
    ~DriverRegistration();
    DriverRegistration(const DriverRegistration&) = delete;
    DriverRegistration& operator=(const DriverRegistration&) = delete;

private:
    std::unique_ptr<Driver> driver_;
};

// The registered driver that accepts serverName, or null.
const Driver* driverFor(std::string_view serverName);

// The SERVER NAME for a database a person named (a program's --db): a
// folder as its absolute path, anything else (a server address) as given.
std::string serverNameOf(const std::string& database);

}  // namespace platform::db
