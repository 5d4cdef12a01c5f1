#include "pg_server.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>

namespace testsupport {
namespace {

std::string field(const std::string& uri, const std::string& before, const std::string& after) {
    const std::size_t start = uri.find(before);
    if (start == std::string::npos) return {};
    const std::size_t from = start + before.size();
    return uri.substr(from, uri.find(after, from) - from);
}

}  // namespace

const PgServer* PgServer::find() {
    static const std::unique_ptr<PgServer> server = []() -> std::unique_ptr<PgServer> {
        const char* state = std::getenv("RELATORIOS_TEST_PG_STATE");
        if (!state || !*state) return nullptr;
        std::ifstream in(state);
        std::string line, uri;
        while (std::getline(in, line))
            if (line.rfind("uri=", 0) == 0) uri = line.substr(4);
        if (uri.empty()) throw std::runtime_error(std::string("The test cluster's state file is missing: ") + state);
        auto found = std::make_unique<PgServer>();
        found->password_ = field(uri, "postgres:", "@");
        found->socketDir_ = field(uri, "host=", "&");
        found->port_ = field(uri, "port=", "&");
        return found;
    }();
    return server.get();
}

std::string PgServer::address(const std::string& database) const {
    return "postgresql:///" + database + "?host=" + socketDir_ + "&port=" + port_;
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
    server_.exec("postgres", "CREATE DATABASE " + name_ + (templateName.empty() ? "" : " TEMPLATE " + templateName));
}

PgDatabase::~PgDatabase() {
    try {
        server_.exec("postgres", "DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        for (const std::string& role : roles_) server_.exec("postgres", "DROP ROLE IF EXISTS " + role);
    } catch (...) {
    }
}

std::string PgDatabase::addLogin(const std::string& role) {
    const std::string password = generatedPassword();
    server_.exec(name_, "CREATE ROLE " + role + " LOGIN PASSWORD '" + password + "'");
    roles_.push_back(role);
    return password;
}

std::string generatedPassword() {
    static std::mt19937_64 random{std::random_device{}()};
    static const char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string out;
    for (int i = 0; i < 29; ++i) out += letters[random() % (sizeof letters - 1)];
    return out;
}

}  // namespace testsupport
