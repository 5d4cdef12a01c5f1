#pragma once
#include <string>
#include <vector>

namespace testsupport {

// The tests' private PostgreSQL cluster (scripts/test-postgres.sh), which
// ctest starts before the first test that needs it and removes after the
// last. A test finds it through RELATORIOS_TEST_PG_STATE; it never uses a
// server somebody else started.
class PgServer {
public:
    // The cluster of this run, or null when the test runs without one.
    static const PgServer* find();

    // postgresql:///database?host=...&port=...: the address a connection's
    // SERVER NAME holds; the user and password travel apart.
    std::string address(const std::string& database) const;
    // The same through the cluster's connection pooler (pgbouncer in
    // transaction mode).
    std::string poolerAddress(const std::string& database) const;
    // The same on the cluster's hot standby, and a wait until the standby
    // has replayed everything the server has written so far.
    std::string standbyAddress(const std::string& database) const;
    void awaitStandby() const;
    // The superuser's URI for database.
    std::string adminUri(const std::string& database = "postgres") const;
    // A password made for this cluster, the same for every test of the run:
    // login roles belong to the whole cluster, so tests that load the demo
    // in parallel give its users this one.
    std::string runPassword() const { return "p" + password_.substr(0, 20); }
    // The cluster's server log (scripts/test-postgres.sh writes it there).
    std::string logFile() const { return socketDir_ + "/server.log"; }
    // Runs SQL as the superuser; throws with the server's message.
    void exec(const std::string& database, const std::string& sql) const;
    // The number of rows a query as the superuser returns.
    int rowCount(const std::string& database, const std::string& sql) const;

private:
    std::string socketDir_;
    std::string port_;
    std::string poolerPort_;
    std::string standbyPort_;
    std::string password_;
};

// A database of its own for one test, dropped (with every connection to
// it) when this goes out of scope.
class PgDatabase {
public:
    // An empty database, or a copy of the database named templateName.
    explicit PgDatabase(const PgServer& server, const std::string& templateName = {});
    ~PgDatabase();
    PgDatabase(const PgDatabase&) = delete;
    PgDatabase& operator=(const PgDatabase&) = delete;

    const std::string& name() const { return name_; }
    std::string address() const { return server_.address(name_); }
    std::string adminUri() const { return server_.adminUri(name_); }
    void exec(const std::string& sql) const { server_.exec(name_, sql); }
    // A login role of this database's own with a password made for it
    // (returned); dropped with the database.
    std::string addLogin(const std::string& role);

private:
    const PgServer& server_;
    std::string name_;
    std::vector<std::string> roles_;
};

// A password made for one run; none is written in the sources.
std::string generatedPassword();

}  // namespace testsupport
