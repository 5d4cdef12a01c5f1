/*
 * Finds the tests' PostgreSQL cluster through a state file, builds addresses for it and runs SQL
 * there with libpq. PgServer::find() supplies the one server object, and each exec() or rowCount()
 * opens a connection of its own, so session settings do not carry over between calls. PgDatabase
 * uses exec() to create a randomly named database and to drop it, with the roles addLogin() made,
 * when it is destroyed.
 */
#include "pg_server.h"

#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <thread>

namespace testsupport {
namespace {

// The first value sql returns on the database uri names.
std::string singleText(const std::string& uri, const std::string& sql) {
    // libpq wants PQfinish even after a failed connection, so the guard is in place before the
    // status check.
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri.c_str()), PQfinish);
    if (PQstatus(conn.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn.get()));
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_TUPLES_OK || PQntuples(result.get()) != 1)
        throw std::runtime_error(PQresultErrorMessage(result.get()));
    return PQgetvalue(result.get(), 0, 0);
}

// Cuts out the text between before and after, or gives an empty string when before is absent. When
// after is absent, the count is larger than what remains and substr stops at the end: "port=5433"
// at the end of a URI gives 5433.
std::string field(const std::string& uri, const std::string& before, const std::string& after) {
    const std::size_t start = uri.find(before);
    if (start == std::string::npos) return {};
    const std::size_t from = start + before.size();
    return uri.substr(from, uri.find(after, from) - from);
}

}  // namespace

const PgServer* PgServer::find() {
    // Runs once and keeps its result, null included, so later changes to the environment go
    // unnoticed. If it throws, the next call tries again.
    static const std::unique_ptr<PgServer> server = []() -> std::unique_ptr<PgServer> {
        const char* state = std::getenv("RELATORIOS_TEST_PG_STATE");
        if (!state || !*state) return nullptr;
        std::ifstream in(state);
        std::string line, uri, poolerPort, standbyPort;
        while (std::getline(in, line)) {
            if (line.rfind("uri=", 0) == 0) uri = line.substr(4);
            if (line.rfind("pooler_port=", 0) == 0) poolerPort = line.substr(12);
            if (line.rfind("standby_port=", 0) == 0) standbyPort = line.substr(13);
        }
        if (uri.empty()) throw std::runtime_error(std::string("The test cluster's state file is missing: ") + state);
        auto found = std::make_unique<PgServer>();
        // The colon in the search text makes it pass over the scheme, "postgresql:".
        found->password_ = field(uri, "postgres:", "@");
        found->socketDir_ = field(uri, "host=", "&");
        found->port_ = field(uri, "port=", "&");
        found->poolerPort_ = poolerPort;
        found->standbyPort_ = standbyPort;
        return found;
    }();
    return server.get();
}

// Carries no user or password; DemoDatabase::connect() passes those as separate parameters.
std::string PgServer::address(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + socketDir_ + "&port=" + port_;
}

std::string PgServer::poolerAddress(const std::string& database) const {
    if (poolerPort_.empty()) throw std::runtime_error("The test cluster was started without its connection pooler");
    return "postgresql:///" + database + "?host=" + socketDir_ + "&port=" + poolerPort_;
}

std::string PgServer::standbyAddress(const std::string& database) const {
    if (standbyPort_.empty()) throw std::runtime_error("The test cluster was started without its standby");
    return "postgresql:///" + database + "?host=" + socketDir_ + "&port=" + standbyPort_;
}

void PgServer::awaitStandby() const {
    // The test cluster commits without waiting for its WAL to be written
    // (synchronous_commit=off): a commit's record may still be in the
    // server's buffers, past the written position, so the standby must reach
    // where the server has inserted its WAL.
    const std::string written = singleText(adminUri(), "SELECT pg_current_wal_insert_lsn()::text");
    const std::string standby =
        "postgresql://postgres:" + password_ + "@/postgres?host=" + socketDir_ + "&port=" + standbyPort_;
    // Replication is asynchronous; a minute is far more than it needs.
    for (int tries = 0; tries < 600; ++tries) {
        // Compared as pg_lsn because the text does not sort by position: 0/9000000 comes before
        // 0/10000000, yet is greater as a string. A null answer reads as empty text and means
        // another try.
        if (singleText(standby, "SELECT pg_last_wal_replay_lsn() >= '" + written + "'::pg_lsn") == "t") return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    throw std::runtime_error("The test cluster's standby did not replay the server's changes");
}

std::string PgServer::adminUri(const std::string& database) const {
    return "postgresql://postgres:" + password_ + "@/" + database + "?host=" + socketDir_ + "&port=" + port_;
}

namespace {
// Runs sql as the superuser; the result of its last statement.
std::unique_ptr<PGresult, decltype(&PQclear)> runAsSuperuser(const std::string& uri, const std::string& sql) {
    PGconn* conn = PQconnectdb(uri.c_str());
    std::unique_ptr<PGconn, decltype(&PQfinish)> guard(conn, PQfinish);
    if (PQstatus(conn) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn));
    // A test session that still holds a lock (a cursor open on the table)
    // makes the statement fail, not wait for ever.
    PQclear(PQexec(conn, "SET client_min_messages = warning; SET lock_timeout = '5s'"));
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn, sql.c_str()), PQclear);
    const ExecStatusType status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
        throw std::runtime_error("test SQL on PostgreSQL failed: " + std::string(PQresultErrorMessage(result.get())));
    // A PGresult stays valid after its connection is closed, so it can outlive guard.
    return result;
}
}  // namespace

void PgServer::exec(const std::string& database, const std::string& sql) const {
    runAsSuperuser(adminUri(database), sql);
}

int PgServer::rowCount(const std::string& database, const std::string& sql) const {
    return PQntuples(runAsSuperuser(adminUri(database), sql).get());
}

PgDatabase::PgDatabase(const PgServer& server, const std::string& templateName) : server_(server) {
    static std::mt19937_64 random{std::random_device{}()};
    name_ = "relatorios_test_" + std::to_string(random() % 1000000000000ULL);
    // PostgreSQL refuses to copy a template that other sessions are connected to, so close those
    // first.
    server_.exec("postgres", "CREATE DATABASE " + name_ + (templateName.empty() ? "" : " TEMPLATE " + templateName));
}

PgDatabase::~PgDatabase() {
    try {
        // FORCE ends sessions still open on the database. It goes before the roles, since a role
        // that owns objects or holds grants in it cannot be dropped.
        server_.exec("postgres", "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        for (const std::string& role : roles_) server_.exec("postgres", "DROP ROLE IF EXISTS " + role);
    } catch (...) {}
}

std::string PgDatabase::addLogin(const std::string& role) {
    const std::string password = generatedPassword();
    server_.exec(name_, "CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
    // Noted only once the role exists. Roles belong to the whole cluster, so a name already taken
    // there makes the CREATE fail.
    roles_.push_back(role);
    return password;
}

std::string generatedPassword() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    // sizeof counts the closing NUL, so 37 - 1 = 36 and the index runs from 0 to 35. With capitals
    // and digits alone, the password needs no escaping in a quoted SQL string or a URI.
    for (int i = 0; i < 29; ++i) out += letters[random() % (sizeof letters - 1)];
    return out;
}

}  // namespace testsupport
