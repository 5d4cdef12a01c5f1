#pragma once
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/driver.h"
#include "platform/db/postgres/session_setup.h"

#include <set>
#include <string>

namespace platform::db::postgres {

// The server engine: SERVER NAME is a libpq URI ("postgresql://..." or
// "postgres://...") or a connection string of key=value pairs
// ("host=/run/dir port=5433 dbname=erp").
class PgDriver : public Driver {
public:
    struct Config {
        std::set<std::string> sessionTables;  // moved to the session's own temporary schema
        SessionSetup setup;                   // run on every new connection; the role's login routine
    };

    explicit PgDriver(Config config);

    bool accepts(std::string_view serverName) const override;
    std::shared_ptr<Session> open(const ParameterList& params) const override;

    // The form test of accepts(), for callers that must tell the engines apart.
    static bool isServerAddress(std::string_view serverName);

private:
    Config config_;
    dialect::OracleToPostgres translator_;
};

}  // namespace platform::db::postgres
