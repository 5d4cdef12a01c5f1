#pragma once
// The R203 benchmark on a PostgreSQL server: the demo database loaded once
// per size and kept, the module logged in as DEMO with its role, and the
// report query read bare through libpq beside the query layer.
#include "platform/db/connection.h"
#include "r203_bench_cases.h"

#include <libpq-fe.h>
#include <cstdint>
#include <memory>
#include <string>

namespace r203bench {

// The statement the query layer sends, read bare: libpq, single-row mode,
// on a connection of its own with the session the driver makes (role,
// date style, planner settings, search path). The connection is made once
// and kept, as the layer's is, so neither read pays for a new backend.
class BareLibpq {
public:
    BareLibpq(const std::string& address, const std::string& role, const std::string& rolePassword);
    // Seconds to read every row of the query's statement.
    double read(const platform::db::Query& prepared);

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

class ServerBench {
public:
    // adminUri: the database owner's or a superuser's URI; the benchmark's
    // database relatorios_bench_<lots> is made beside its database. Opens
    // "Data_Base" on it as DEMO with the module's role, for the object's life.
    ServerBench(const std::string& adminUri, std::int64_t lots);
    Figures run(const Case& c, long long manifest);

private:
    std::string rolePassword_;
    std::string address_;
    platform::db::Connection connection_{"Data_Base"};
    std::unique_ptr<BareLibpq> bare_;
};

}  // namespace r203bench
