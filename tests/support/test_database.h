#pragma once
#include "temp_dir.h"

#include "platform/db/connection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

class PgDatabase;

// The engine a test database is built on: the embedded one, or the tests'
// PostgreSQL cluster when the test runs with RELATORIOS_TEST_ENGINE=postgres
// (ctest registers the suites that hold on both engines once per engine).
enum class Engine { Embedded, Server };
Engine testEngine();
const char* engineName(Engine engine);

// A database built for one test: the schema, a user TESTE with password
// "senha-teste" allowed to see companies 1 and 2, the role DORVEL_USER with
// password kRolePassword, and three companies. On the embedded engine it is
// a temporary folder; on the server a database of its own on the tests'
// cluster, where TESTE also reads and writes the ERP's tables without the
// role, as on the embedded engine. Fill it further with sql().
class TestDatabase {
public:
    static constexpr const char* kUser = "TESTE";
    static constexpr const char* kPassword = "senha-teste";
    static constexpr const char* kRolePassword = "ROLE0PASSWORD0FOR0TESTS000001";

    explicit TestDatabase(Engine engine = testEngine());
    ~TestDatabase();

    Engine engine() const { return engine_; }
    // The SERVER NAME a connection to this database holds.
    std::string serverName() const;
    // The embedded database's folder (embedded engine only).
    const std::filesystem::path& folder() const;

    // Adds a database user (or changes its password).
    void addUser(const std::string& user, const std::string& password);

    // Runs SQL straight on the database as its owner, outside any session:
    // the INSERTs, CREATE TABLEs and ALTER TABLE ... RENAMEs the tests use
    // read the same on both engines.
    void sql(const std::string& statements);

    // Parameters that open a session of its own as TESTE.
    platform::db::ParameterList loginParameters() const;

private:
    Engine engine_;
    TempDir dir_;
    std::unique_ptr<PgDatabase> server_;
};

// Runs SQL (SQLite's own dialect) straight on the files of the embedded
// database in folder, outside any session.
void runOnFiles(const std::filesystem::path& folder, const std::string& statements);

// A connection of the ERP's kind opened on a test database, with its handle
// registered as a host's would be.
class HostConnection {
public:
    // Registered on the caller's side: a test that plays the host names its
    // connections apart from the module's.
    explicit HostConnection(const TestDatabase& db, const std::string& alias = "HOST_TEST",
                            platform::db::AliasScope scope = platform::db::callerScope());
    platform::db::Connection& connection() { return *connection_; }
    std::uintptr_t handle() const { return connection_->handle(); }
    const std::string& alias() const { return alias_; }

private:
    std::string alias_;
    std::unique_ptr<platform::db::Connection> connection_;
};

}  // namespace testsupport
