#pragma once
// The demo database on both engines from one seed: an embedded folder and a
// database on the tests' PostgreSQL cluster loaded by the server's demo
// loader, with a connection of the module's kind on each (logged in as
// DEMO, the module's role enabled, the company set).
#include "pg_server.h"
#include "temp_dir.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <memory>
#include <string>
#include <vector>

namespace testsupport {

using Rows = std::vector<std::vector<platform::db::Value>>;

class DemoOnBothEngines {
public:
    DemoOnBothEngines(const PgServer& server, std::int64_t lots, std::uint64_t seed);

    const std::string& rolePassword() const { return rolePassword_; }
    const std::string& password() const { return password_; }
    PgDatabase& server() { return *database_; }
    const std::filesystem::path& folder() const { return folder_.path(); }

    // Login parameters as DEMO on either engine.
    platform::db::ParameterList embeddedLogin() const;
    platform::db::ParameterList serverLogin() const;

    // A connection under alias whose own session enables the module's role,
    // sets the date format and the company, as the module's data module does.
    std::unique_ptr<platform::db::Connection> connect(const std::string& alias,
                                                      const platform::db::ParameterList& login,
                                                      int company = 1) const;

private:
    TempDir folder_;
    std::unique_ptr<PgDatabase> database_;
    std::string password_, rolePassword_;
};

// Every row of an opened query, every column. A text that is exactly an
// ISO date reads as that date: the embedded engine gives the dates of
// columns declared as text as text, the server as dates.
Rows readAll(platform::db::Query& query);

}  // namespace testsupport
