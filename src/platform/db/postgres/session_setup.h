#pragma once
#include <string>
#include <vector>

namespace platform::db::postgres {

// What the database asks of every connection a session makes.
struct SessionSetup {
    // Run on every new connection, after logging in (the server's set-up of
    // a session).
    std::string sessionStart;
    // The database's function (role) -> the login role that takes the place
    // of a role named in SET ROLE ... IDENTIFIED BY (pg_session.h).
    std::string roleLogin;
    // Settings of the session (set_config) that go on when it takes a
    // role on and so moves to the role's connection.
    std::vector<std::string> carriedSettings;
    // The session-private tables, by the bare names the session reads them
    // by, whose rows go on to the role's connection with the session.
    std::vector<std::string> carriedTables;
};

}  // namespace platform::db::postgres
