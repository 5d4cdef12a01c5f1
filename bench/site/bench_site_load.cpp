// Concurrent month reports against one server: 1, 4, 8 and 16 runs of
// `relatorios r203` at once (a process each, as people at their desks run
// them), on the primary and on its hot standby. Prints reports per minute,
// median and longest latency and login time, the WAL the primary wrote and
// the catalogue rows written per report, and the lock waits seen.
//
//   bench_site_load STATE [--lots N]
// STATE is the file scripts/test-postgres.sh writes (primary, standby).
#include "db/demo/demo_data.h"
#include "db/demo/server_loader.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Dropped and created anew at each start, so it must not name a database whose contents matter.
constexpr const char* kDatabase = "relatorios_site_bench";

// How to reach the servers over their Unix socket directory. An empty standbyPort means there is
// no standby to measure.
struct Cluster {
    std::string socketDir, password, primaryPort = "5432", standbyPort;

    // Picks out the uri and standby_port lines and ignores others. A file that yields no socket
    // directory is an error.
    static Cluster fromState(const std::string& file) {
        std::ifstream in(file);
        Cluster c;
        for (std::string line; std::getline(in, line);) {
            if (line.rfind("uri=", 0) == 0) {
                const std::string uri = line.substr(4);
                c.password = uri.substr(uri.find("postgres:") + 9, uri.find('@') - uri.find("postgres:") - 9);
                const std::size_t host = uri.find("host=") + 5;
                // When no "&" follows, the count is huge and substr takes the rest of the line.
                c.socketDir = uri.substr(host, uri.find('&', host) - host);
            }
            if (line.rfind("standby_port=", 0) == 0) c.standbyPort = line.substr(13);
        }
        if (c.socketDir.empty()) throw std::runtime_error("no cluster in " + file);
        return c;
    }
    // Names no user, since the report program gets its login through its own options.
    std::string address(const std::string& port) const {
        return "postgresql:///" + std::string(kDatabase) + "?host=" + socketDir + "&port=" + port;
    }
    std::string admin(const std::string& database, const std::string& port) const {
        return "postgresql://postgres:" + password + "@/" + database + "?host=" + socketDir + "&port=" + port;
    }
};

// One superuser connection for single-value queries. It throws if it cannot connect, so
// constructing one also serves as a check that the server answers.
class Admin {
public:
    explicit Admin(const std::string& uri) : conn_(PQconnectdb(uri.c_str()), PQfinish) {
        if (PQstatus(conn_.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_.get()));
    }
    // Accepts only statements that return rows; a command such as CREATE DATABASE would throw here
    // even when it succeeds. No row and NULL both give an empty string.
    std::string value(const std::string& sql) {
        std::unique_ptr<PGresult, decltype(&PQclear)> r(PQexec(conn_.get(), sql.c_str()), PQclear);
        if (PQresultStatus(r.get()) != PGRES_TUPLES_OK) throw std::runtime_error(PQresultErrorMessage(r.get()));
        return PQntuples(r.get()) ? PQgetvalue(r.get(), 0, 0) : "";
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

// The result of one report process. A login of -1 means no login time was found in its output, and
// such runs are left out of the login median.
struct Run {
    double seconds = 0;
    double login = -1;  // as relatorios prints it
    bool ok = false;
};

// One month report as a person runs it; its latency and login time.
Run runReport(const std::string& address, const std::string& passwordFile, const std::string& secretFile,
              const std::string& pdf) {
    // Carries the child's standard error to this process, where the login time is looked for.
    int out[2];
    if (pipe(out) != 0) throw std::runtime_error("pipe");
    // Taken before the fork, so the latency includes starting the program as well as its login,
    // query and PDF.
    const auto started = Clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], STDERR_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        close(out[0]);
        // Both passwords are handed over as file paths, which keeps them out of the process list.
        setenv("RELATORIOS_ROLE_PASSWORD_FILE", secretFile.c_str(), 1);
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
        execl(RELATORIOS_PROGRAM, "relatorios", "r203", "--db", address.c_str(), "--user", "demo", "--password-file",
              passwordFile.c_str(), "--company", "1", "--from", "01/03/2026", "--to", "31/03/2026", "--pdf",
              pdf.c_str(), static_cast<char*>(nullptr));
        // Reached only when execl fails. The status 127 makes the run count as failed, and _exit
        // leaves the output buffers copied from the parent unflushed, so nothing is printed twice.
        _exit(127);
    }
    // The parent must give up its writing end, or the read loop below would never see the end of
    // the pipe.
    close(out[1]);
    std::string text;
    char buffer[512];
    // Read to the end before waitpid: a child that fills the pipe would block on writing while the
    // parent waited for it to exit.
    for (ssize_t n; (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    Run run;
    run.seconds = std::chrono::duration<double>(Clock::now() - started).count();
    run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    // Skips the six characters of "login "; atof then stops at the first character that is not
    // part of the number.
    if (const std::size_t at = text.find("login "); at != std::string::npos)
        run.login = std::atof(text.c_str() + at + 6);
    if (!run.ok) std::fprintf(stderr, "a report failed: %s\n", text.c_str());
    return run;
}

// Takes a copy because it sorts. With an even count it gives the upper of the two middle values,
// so 1, 2, 3, 4 gives 3; with no values it gives 0.
double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

}  // namespace

// Loads the demo on the primary, then for each server and each number of simultaneous runs reads
// the counters, runs the reports and reads the counters again. Exit status is 0 even after a usage
// error or a caught exception, so a caller has to look at the output.
int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_site_load STATE [--lots N]\n");
        return 0;
    }
    std::int64_t lots = 50000;
    // A trailing --lots without a number is ignored and the default stays.
    for (int i = 2; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--lots") lots = std::atoll(argv[++i]);
    try {
        const Cluster cluster = Cluster::fromState(argv[1]);
        // Throws if the primary cannot be reached, before the statements below, whose results are
        // not examined.
        Admin(cluster.admin("postgres", cluster.primaryPort))
            .value("SELECT 1 FROM pg_database WHERE datname = 'postgres'");
        {
            std::unique_ptr<PGconn, decltype(&PQfinish)> c(
                PQconnectdb(cluster.admin("postgres", cluster.primaryPort).c_str()), PQfinish);
            // Sent from the postgres database because a session cannot drop the one it is
            // connected to. DROP and CREATE go separately, since neither may run inside a
            // transaction block; FORCE ends sessions left on the old database.
            PQclear(PQexec(c.get(), (std::string("DROP DATABASE IF EXISTS ") + kDatabase + " WITH (FORCE)").c_str()));
            PQclear(PQexec(c.get(), (std::string("CREATE DATABASE ") + kDatabase).c_str()));
        }
        dorvel::embedded::DemoOptions options;
        options.lots = lots;
        // The load sets this password and the secret file passes it to the report processes, so
        // both must come from the same options object.
        options.rolePassword = dorvel::embedded::generatedRolePassword();
        options.replaceExisting = true;
        const auto loadStarted = Clock::now();
        dorvel::server::loadDemoServer(cluster.admin(kDatabase, cluster.primaryPort), options);
        std::printf("demo of %lld lots loaded in %.1f s\n", static_cast<long long>(lots),
                    std::chrono::duration<double>(Clock::now() - loadStarted).count());

        // mkdtemp writes the final name over the X's, so this must be a writable array.
        char folder[] = "/tmp/relatorios-site-bench.XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("no temporary folder");
        const std::string passwordFile = std::string(folder) + "/password",
                          secretFile = std::string(folder) + "/secret";
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a report opens it.
        std::ofstream(passwordFile) << options.password << "\n";
        std::ofstream(secretFile) << options.rolePassword << "\n";
        chmod(passwordFile.c_str(), 0600);
        chmod(secretFile.c_str(), 0600);

        // WAL and catalogue counts are taken here even while the standby is measured, because a
        // standby in recovery generates no WAL of its own.
        Admin primary(cluster.admin(kDatabase, cluster.primaryPort));
        const std::string catalogueWrites =
            "SELECT coalesce(sum(n_tup_ins + n_tup_upd + n_tup_del), 0) FROM pg_stat_sys_tables";
        std::printf("%-8s %5s %8s %11s %10s %9s %10s %12s %12s %10s\n", "server", "runs", "reports", "reports/min",
                    "median s", "max s", "login s", "WAL B/rep", "catalog/rep", "lock waits");
        struct Target {
            const char* name;
            std::string port;
        };
        std::vector<Target> targets{{"primary", cluster.primaryPort}};
        if (!cluster.standbyPort.empty()) targets.push_back({"standby", cluster.standbyPort});
        for (const Target& target : targets) {
            if (target.port != cluster.primaryPort) {
                // The standby must have replayed up to this position before it is measured, or the
                // newly loaded database might be incomplete or missing there. The wait connects to
                // postgres for the same reason, and it has no time limit.
                const std::string written = primary.value("SELECT pg_current_wal_lsn()::text");
                Admin standby(cluster.admin("postgres", target.port));
                while (standby.value("SELECT pg_last_wal_replay_lsn() >= '" + written + "'::pg_lsn") != "t")
                    std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            Admin server(cluster.admin(kDatabase, target.port));
            for (const int concurrent : {1, 4, 8, 16}) {
                // Each simulated person runs two reports in a row, so 16 at once make 32 reports.
                const int rounds = 2;
                const std::string walBefore = primary.value("SELECT pg_current_wal_lsn()::text");
                // Drops any statistics snapshot the session holds, so the next count is fetched
                // afresh.
                primary.value("SELECT pg_stat_clear_snapshot()::text");
                const double catalogueBefore = std::atof(primary.value(catalogueWrites).c_str());
                std::atomic<bool> done{false};
                std::atomic<int> lockWaits{0};
                // Has its own connection, as a libpq connection cannot serve two threads at once.
                // It adds up ungranted locks at every sample, so a single wait of 100 ms may count
                // about five times: the figure is sightings, not separate waits.
                std::thread watcher([&] {
                    Admin watch(cluster.admin(kDatabase, target.port));
                    while (!done) {
                        lockWaits += std::atoi(watch.value("SELECT count(*) FROM pg_locks WHERE NOT granted").c_str());
                        std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    }
                });
                // Sized in advance so that each thread writes only its own elements and needs no
                // lock: with two rounds, person 2 fills slots 4 and 5.
                std::vector<Run> runs(std::size_t(concurrent * rounds));
                const auto started = Clock::now();
                std::vector<std::thread> people;
                for (int p = 0; p < concurrent; ++p)
                    people.emplace_back([&, p] {
                        // One person's rounds follow each other, so they can share a PDF path;
                        // different people need different ones.
                        for (int r = 0; r < rounds; ++r)
                            runs[std::size_t(p * rounds + r)] =
                                runReport(cluster.address(target.port), passwordFile, secretFile,
                                          std::string(folder) + "/r" + std::to_string(p) + ".pdf");
                    });
                for (auto& t : people) t.join();
                // Measured before the watcher is stopped and the pause below, so neither lowers
                // the reports per minute.
                const double wall = std::chrono::duration<double>(Clock::now() - started).count();
                done = true;
                watcher.join();
                // Statistics reach the views when the backends end; give them a moment.
                std::this_thread::sleep_for(std::chrono::milliseconds(1500));
                primary.value("SELECT pg_stat_clear_snapshot()::text");
                const double catalogue = std::atof(primary.value(catalogueWrites).c_str()) - catalogueBefore;
                // The difference is in bytes and covers everything the primary wrote in the
                // interval, including the pause above.
                const double wal = std::atof(
                    primary.value("SELECT pg_wal_lsn_diff(pg_current_wal_lsn(), '" + walBefore + "')").c_str());
                std::vector<double> latencies, logins;
                int ok = 0;
                for (const Run& run : runs) {
                    ok += run.ok;
                    // Failed runs still count in the median and longest latency, but not in the
                    // reports per minute.
                    latencies.push_back(run.seconds);
                    if (run.login >= 0) logins.push_back(run.login);
                }
                // WAL and catalogue rows are shared over all runs, failed ones included, while
                // throughput uses successes: 32 good reports in 40 s give 48 a minute.
                const double reports = double(runs.size());
                std::printf("%-8s %5d %4d/%-3d %11.1f %10.2f %9.2f %10.3f %12.0f %12.1f %10d\n", target.name,
                            concurrent, ok, int(runs.size()), 60.0 * ok / wall, median(latencies),
                            *std::max_element(latencies.begin(), latencies.end()), median(logins), wal / reports,
                            catalogue / reports, lockWaits.load());
                std::fflush(stdout);
            }
        }
        std::string cleanup = std::string("rm -rf ") + folder;
        if (std::system(cleanup.c_str()) != 0) std::fprintf(stderr, "could not remove %s\n", folder);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_site_load: %s\n", e.what());
    }
    return 0;
}
