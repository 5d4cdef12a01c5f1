#pragma once
// The demo database from one seed on the engine a test runs on (see
// testEngine()): an embedded folder, or a database of its own on the tests'
// PostgreSQL cluster loaded by the server's demo loader. The same rows on
// either engine.
#include "pg_server.h"
#include "temp_dir.h"
#include "test_database.h"

#include "platform/db/connection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

class DemoDatabase {
public:
    DemoDatabase(std::int64_t lots, std::uint64_t seed, Engine engine = testEngine());
    ~DemoDatabase();

    Engine engine() const { return engine_; }
    // Runs SQL as the database's owner, outside any session (statements that
    // read the same on both engines).
    void sql(const std::string& statements) const;
    // A connection under alias logged in as DEMO whose session enables the
    // module's role, as the module's data module does.
    std::unique_ptr<platform::db::Connection> connect(const std::string& alias) const;

private:
    Engine engine_;
    TempDir folder_;
    std::unique_ptr<PgDatabase> server_;
    std::string password_, rolePassword_;
};

}  // namespace testsupport
