#pragma once
// The demo database on both engines from one seed: an embedded folder and a
// database on the tests' PostgreSQL cluster loaded by the server's demo
// loader, with a connection of the module's kind on each (logged in as
// DEMO, the module's role enabled, the company set).
#include "pg_server.h"
#include "temp_dir.h"

#include "platform/db/connection.h"
#include "platform/db/value.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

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
    // As DEMO on the cluster's hot standby.
    platform::db::ParameterList standbyLogin() const;

    // A connection under alias whose own session enables the module's role,
    // sets the date format and the company, as the module's data module does.
    std::unique_ptr<platform::db::Connection> connect(const std::string& alias,
                                                      const platform::db::ParameterList& login, int company = 1) const;

private:
    TempDir folder_;
    std::unique_ptr<PgDatabase> database_;
    std::string password_, rolePassword_;
};

// The tests of a suite on one demo of seed Seed with Lots lots, built once
// before the first of them; they skip without the tests' cluster.
template <std::int64_t Lots, std::uint64_t Seed>
class DemoSuite : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (const PgServer* server = PgServer::find()) demo_ = new DemoOnBothEngines(*server, Lots, Seed);
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        if (!demo_) GTEST_SKIP() << "needs the tests' PostgreSQL cluster; ctest starts it";
    }
    static inline DemoOnBothEngines* demo_ = nullptr;
};

// The error executing sql on alias ends with, "" when it succeeds.
std::string errorOf(const std::string& alias, const std::string& sql);

// A plain libpq connection, outside the module's layer.
class RawConnection {
public:
    explicit RawConnection(const std::string& conninfo);
    PGconn* get() const { return conn_.get(); }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

// database as user with password; the test fails when the login does.
RawConnection loginAs(const PgDatabase& database, const std::string& user, const std::string& password);
// The SQLSTATE sql ends with, "" when it succeeds.
std::string stateOf(const RawConnection& conn, const std::string& sql);
// The first value of the first row sql returns ("" for none).
std::string firstValue(const RawConnection& conn, const std::string& sql);
// The login role that is the module's role DORVEL_USER on database.
std::string roleLoginOf(const PgDatabase& database);

// Every row of an opened query, every column. A text that is exactly an
// ISO date reads as that date: the embedded engine gives the dates of
// columns declared as text as text, the server as dates.
Rows readAll(platform::db::Query& query);

// The same rows, column by column; sums of doubles (weights) may differ in
// their last bits, as the engines may add them in another order.
void expectSameRows(const Rows& server, const Rows& embedded, const std::string& what);

}  // namespace testsupport
