#pragma once
#include "temp_dir.h"

#include "platform/db/connection.h"

#include <cstdint>
#include <memory>
#include <string>

namespace testsupport {

// An embedded database built for one test in a temporary folder: the schema,
// a user TESTE with password "senha-teste" allowed to see companies 1 and 2,
// the role DORVEL_USER with password kRolePassword, and three companies.
// Fill it further with sql().
class TestDatabase {
public:
    static constexpr const char* kUser = "TESTE";
    static constexpr const char* kPassword = "senha-teste";
    static constexpr const char* kRolePassword = "ROLE0PASSWORD0FOR0TESTS000001";

    TestDatabase();
    const std::filesystem::path& folder() const { return dir_.path(); }

    // Adds a database user (or changes its password).
    void addUser(const std::string& user, const std::string& password);

    // Runs SQL (SQLite's own dialect) straight on the files, outside any session.
    void sql(const std::string& statements);

    // Parameters that open a session of its own as TESTE.
    platform::db::ParameterList loginParameters() const;

private:
    TempDir dir_;
};

// A connection of the ERP's kind opened on a test database, with its handle
// registered as a host's would be.
class HostConnection {
public:
    explicit HostConnection(const TestDatabase& db, const std::string& alias = "HOST_TEST");
    platform::db::Connection& connection() { return *connection_; }
    std::uintptr_t handle() const { return connection_->handle(); }
    const std::string& alias() const { return alias_; }

private:
    std::string alias_;
    std::unique_ptr<platform::db::Connection> connection_;
};

}  // namespace testsupport
