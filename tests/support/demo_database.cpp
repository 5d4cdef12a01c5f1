/*
 * Builds a filled demo database on one of two engines and opens sessions on it. The constructor
 * either writes it into a temporary folder or creates a database on the test cluster and loads
 * that; server_ is set only in the second case, and sql() and connect() choose their path by it.
 * The passwords settled during construction are the ones connect() uses later to log in and to
 * enable the role.
 */
#include "demo_database.h"

#include "db/demo/demo_data.h"
#include "db/demo/server_loader.h"
#include "db/erp_database.h"
#include "platform/db/query.h"

#include <stdexcept>

namespace testsupport {

DemoDatabase::DemoDatabase(std::int64_t lots, std::uint64_t seed, Engine engine)
        : engine_(engine), rolePassword_(generatedPassword()) {
    dorvel::registerDatabaseEngines();
    dorvel::embedded::DemoOptions options;
    options.lots = lots;
    options.seed = seed;
    options.rolePassword = rolePassword_;
    options.replaceExisting = true;
    if (engine_ == Engine::Embedded) {
        password_ = options.password;
        dorvel::embedded::buildDemoDatabase(folder_.path(), options);
        return;
    }
    const PgServer* server = PgServer::find();
    if (!server)
        throw std::runtime_error("The server engine's tests need the tests' PostgreSQL cluster (ctest starts it).");
    // The demo users are roles of the whole cluster: every test of the run gives them one password.
    password_ = options.password = server->runPassword();
    // Held by the member before loading, so if the loader throws, PgDatabase's destructor still
    // drops the database.
    server_ = std::make_unique<PgDatabase>(*server);
    dorvel::server::loadDemoServer(server_->adminUri(), options);
}

DemoDatabase::~DemoDatabase() = default;

void DemoDatabase::sql(const std::string& statements) const {
    if (server_) {
        server_->exec(statements);
        return;
    }
    runOnFiles(folder_.path(), statements);
}

std::unique_ptr<platform::db::Connection> DemoDatabase::connect(const std::string& alias) const {
    auto connection = std::make_unique<platform::db::Connection>(alias);
    platform::db::ParameterList params;
    params.set("SERVER NAME", server_ ? server_->address() : folder_.path().string());
    params.set("USER NAME", "demo");
    params.set("PASSWORD", password_);
    connection->setParams(params);
    // Set before openOwn() so that it runs for that opening. It captures this, so the DemoDatabase
    // must outlive the connection.
    connection->setAfterConnect([this, alias](platform::db::Connection&) {
        platform::db::Query q(alias);
        q.setText("SET ROLE DORVEL_USER IDENTIFIED BY " + rolePassword_);
        q.execute();
    });
    connection->openOwn();
    return connection;
}

}  // namespace testsupport
