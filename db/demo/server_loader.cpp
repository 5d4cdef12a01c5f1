#include "db/demo/server_loader.h"

#include "db/attached_database.h"
#include "db/catalogue/catalogue.h"
#include "db/postgres/contract.h"
#include "db/server/password_hash.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <libpq-fe.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <memory>
#include <stdexcept>

namespace dorvel::server {
namespace {

using embedded::AttachedDatabase;
using platform::db::sqlite::Statement;

class Server {
public:
    explicit Server(const std::string& uri) : conn_(PQconnectdb(uri.c_str()), PQfinish) {
        if (PQstatus(conn_.get()) != CONNECTION_OK)
            throw std::runtime_error(std::string("cannot connect to the database server: ") +
                                     PQerrorMessage(conn_.get()));
        run("SET client_min_messages = warning");
    }
    PGconn* handle() const { return conn_.get(); }

    void run(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        // Several statements in one text run only without parameters.
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            params.empty() ? PQexec(conn_.get(), sql.c_str())
                           : PQexecParams(conn_.get(), sql.c_str(), int(values.size()), nullptr, values.data(), nullptr,
                                          nullptr, 0),
            PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(PQresultErrorMessage(result.get()));
    }
    bool holds(const std::string& sql) {
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn_.get(), sql.c_str()), PQclear);
        return PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) > 0;
    }
    // The first column of every row a query returns (a null as "").
    std::vector<std::string> column(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            PQexecParams(conn_.get(), sql.c_str(), int(values.size()), nullptr, values.data(), nullptr, nullptr, 0),
            PQclear);
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
            throw std::runtime_error(PQresultErrorMessage(result.get()));
        std::vector<std::string> out;
        for (int row = 0; row < PQntuples(result.get()); ++row) out.emplace_back(PQgetvalue(result.get(), row, 0));
        return out;
    }
    std::string literal(const std::string& text) {
        std::unique_ptr<char, decltype(&PQfreemem)> quoted(PQescapeLiteral(conn_.get(), text.data(), text.size()),
                                                           PQfreemem);
        if (!quoted) throw std::runtime_error(PQerrorMessage(conn_.get()));
        return quoted.get();
    }
    // The stored form of a login password: its SCRAM verifier, so the
    // password itself never reaches the server's logs.
    std::string verifier(const std::string& user, const std::string& password) {
        std::unique_ptr<char, decltype(&PQfreemem)> v(
            PQencryptPasswordConn(conn_.get(), password.c_str(), user.c_str(), "scram-sha-256"), PQfreemem);
        if (!v) throw std::runtime_error(PQerrorMessage(conn_.get()));
        return v.get();
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

// One value in COPY's text format.
void appendCopyValue(std::string& out, sqlite3_stmt* row, int column) {
    switch (sqlite3_column_type(row, column)) {
        case SQLITE_NULL:
            out += "\\N";
            return;
        case SQLITE_INTEGER:
            out += std::to_string(sqlite3_column_int64(row, column));
            return;
        case SQLITE_FLOAT: {
            char buffer[40];
            std::snprintf(buffer, sizeof buffer, "%.17g", sqlite3_column_double(row, column));
            out += buffer;
            return;
        }
        case SQLITE_BLOB: {
            static const char hex[] = "0123456789abcdef";
            const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(row, column));
            const int size = sqlite3_column_bytes(row, column);
            out += "\\\\x";
            for (int i = 0; i < size; ++i) {
                out += hex[bytes[i] >> 4];
                out += hex[bytes[i] & 15];
            }
            return;
        }
        default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, column));
            const int size = sqlite3_column_bytes(row, column);
            for (int i = 0; i < size; ++i) {
                switch (text[i]) {
                    case '\\':
                        out += "\\\\";
                        break;
                    case '\t':
                        out += "\\t";
                        break;
                    case '\n':
                        out += "\\n";
                        break;
                    case '\r':
                        out += "\\r";
                        break;
                    default:
                        out += text[i];
                }
            }
        }
    }
}

void copyTable(Server& server, sqlite3* db, const std::string& table) {
    Statement rows(db, "SELECT * FROM " + table);
    std::string columns;
    const int count = sqlite3_column_count(rows.handle());
    for (int c = 0; c < count; ++c) {
        if (c) columns += ", ";
        columns += sqlite3_column_name(rows.handle(), c);
    }
    std::unique_ptr<PGresult, decltype(&PQclear)> start(
        PQexec(server.handle(), ("COPY " + table + " (" + columns + ") FROM STDIN").c_str()), PQclear);
    if (PQresultStatus(start.get()) != PGRES_COPY_IN)
        throw std::runtime_error("COPY " + table + ": " + PQresultErrorMessage(start.get()));
    std::string chunk;
    const auto send = [&] {
        if (PQputCopyData(server.handle(), chunk.data(), int(chunk.size())) != 1)
            throw std::runtime_error(PQerrorMessage(server.handle()));
        chunk.clear();
    };
    while (rows.step()) {
        for (int c = 0; c < count; ++c) {
            if (c) chunk += '\t';
            appendCopyValue(chunk, rows.handle(), c);
        }
        chunk += '\n';
        if (chunk.size() > (1 << 20)) send();
    }
    if (!chunk.empty()) send();
    if (PQputCopyEnd(server.handle(), nullptr) != 1) throw std::runtime_error(PQerrorMessage(server.handle()));
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQgetResult(server.handle()), PQclear);
    if (PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        throw std::runtime_error("COPY " + table + ": " + PQresultErrorMessage(result.get()));
    while (PGresult* more = PQgetResult(server.handle())) PQclear(more);
}

// The cluster's roles belong to every database in it. The loader makes the
// demo's login roles when the cluster has none of that name and marks them
// with this comment; it never alters a role that exists already (made by an
// earlier load for this or another database, their password stays), and it
// refuses to load when a role of that name was made by somebody else.
constexpr const char* kLoginRoles[] = {"demo", "gerente"};
constexpr const char* kRoleMark = "Login of the ERP demo database, made by relatorios demo-db";
const std::string kErpSchemas = "'dorvel', 'dorvel_ven', 'dorvel_pcp', 'dorvel_fis', 'dorvel_mat'";

void refuseRolesOfOthers(Server& server) {
    std::string foreign;
    for (const char* role : kLoginRoles) {
        const auto marks = server.column(
            "SELECT coalesce(shobj_description(oid, 'pg_authid'), '') FROM pg_roles WHERE rolname = $1", {role});
        if (!marks.empty() && marks.front() != kRoleMark) foreign += std::string(foreign.empty() ? "" : ", ") + role;
    }
    if (!foreign.empty())
        throw std::runtime_error(
            "the cluster has a role " + foreign +
            " that relatorios demo-db did not make; the demo's logins take "
            "these names and the loader alters no role of somebody else's. Drop or rename it, or, if it is the "
            "demo's, mark it with COMMENT ON ROLE <name> IS '" +
            std::string(kRoleMark) + "'. Nothing was changed");
}

// Makes the login roles the cluster does not have yet; returns their names.
std::vector<std::string> makeMissingLoginRoles(Server& server, const std::string& password) {
    std::vector<std::string> made;
    for (const char* role : kLoginRoles) {
        if (server.holds("SELECT 1 FROM pg_roles WHERE rolname = '" + std::string(role) + "'")) continue;
        server.run("CREATE ROLE " + std::string(role) + " LOGIN PASSWORD " +
                   server.literal(server.verifier(role, password)));
        server.run("COMMENT ON ROLE " + std::string(role) + " IS " + server.literal(kRoleMark));
        made.emplace_back(role);
    }
    return made;
}

// The module's role on this database: a login role of this database's own
// (roles belong to the whole cluster; a name of its own keeps one
// database's secret from opening another), whose password is the role's
// secret, kept by the server as its SCRAM verifier. A load made it before
// when it exists; it then takes the new secret.
constexpr const char* kRoleLoginMark = "The report module's role on one ERP demo database, made by relatorios demo-db";

std::string makeRoleLogin(Server& server, const std::string& secret) {
    const std::string login =
        "dorvel_user_" + server.column("SELECT oid::text FROM pg_database WHERE datname = current_database()").front();
    const auto marks = server.column(
        "SELECT coalesce(shobj_description(oid, 'pg_authid'), '') FROM pg_roles WHERE rolname = $1", {login});
    if (!marks.empty() && marks.front() != kRoleLoginMark)
        throw std::runtime_error("the cluster has a role " + login +
                                 " that relatorios demo-db did not make; the "
                                 "module's role on this database takes that name. Nothing was changed");
    server.run(std::string(marks.empty() ? "CREATE" : "ALTER") + " ROLE " + login +
               " LOGIN NOINHERIT NOCREATEDB NOCREATEROLE PASSWORD " + server.literal(server.verifier(login, secret)));
    server.run("COMMENT ON ROLE " + login + " IS " + server.literal(kRoleLoginMark));
    return login;
}

// Objects outside the ERP's schemas that depend on something inside them
// (a view over an ERP table, a foreign key to one, a function taking one of
// its types): DROP SCHEMA ... CASCADE would take them along.
std::vector<std::string> dependentsOutside(Server& server) {
    return server.column(R"(
WITH erp AS (SELECT oid FROM pg_namespace WHERE nspname IN ()" +
                         kErpSchemas + R"()),
objects AS (
    SELECT 'pg_class'::regclass AS classid, oid AS objid FROM pg_class WHERE relnamespace IN (SELECT oid FROM erp)
    UNION ALL SELECT 'pg_type'::regclass, oid FROM pg_type WHERE typnamespace IN (SELECT oid FROM erp)
    UNION ALL SELECT 'pg_proc'::regclass, oid FROM pg_proc WHERE pronamespace IN (SELECT oid FROM erp)
    UNION ALL SELECT 'pg_namespace'::regclass, oid FROM erp),
dependents AS (
    SELECT DISTINCT d.classid, d.objid FROM pg_depend d
    JOIN objects o ON o.classid = d.refclassid AND o.objid = d.refobjid
    WHERE d.deptype IN ('n', 'a')),
placed AS (
    SELECT x.classid, x.objid,
           CASE x.classid
               WHEN 'pg_class'::regclass THEN (SELECT relnamespace FROM pg_class WHERE oid = x.objid)
               WHEN 'pg_type'::regclass THEN (SELECT typnamespace FROM pg_type WHERE oid = x.objid)
               WHEN 'pg_proc'::regclass THEN (SELECT pronamespace FROM pg_proc WHERE oid = x.objid)
               WHEN 'pg_constraint'::regclass THEN (SELECT connamespace FROM pg_constraint WHERE oid = x.objid)
               WHEN 'pg_rewrite'::regclass THEN (SELECT c.relnamespace FROM pg_rewrite r JOIN pg_class c ON c.oid = r.ev_class
                                                 WHERE r.oid = x.objid)
               WHEN 'pg_trigger'::regclass THEN (SELECT c.relnamespace FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid
                                                 WHERE t.oid = x.objid)
               WHEN 'pg_attrdef'::regclass THEN (SELECT c.relnamespace FROM pg_attrdef a JOIN pg_class c ON c.oid = a.adrelid
                                                 WHERE a.oid = x.objid)
               WHEN 'pg_policy'::regclass THEN (SELECT c.relnamespace FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid
                                                WHERE p.oid = x.objid)
               WHEN 'pg_statistic_ext'::regclass THEN (SELECT stxnamespace FROM pg_statistic_ext WHERE oid = x.objid)
           END AS namespace
    FROM dependents x)
SELECT DISTINCT CASE WHEN p.classid = 'pg_rewrite'::regclass
                     THEN pg_describe_object('pg_class'::regclass, (SELECT ev_class FROM pg_rewrite WHERE oid = p.objid), 0)
                     ELSE pg_describe_object(p.classid, p.objid, 0) END
FROM placed p
WHERE p.namespace IS NULL OR p.namespace NOT IN (SELECT oid FROM erp)
ORDER BY 1)");
}

// What stands in or on the ERP's schemas: tables, views, sequences, indexes
// and functions, the triggers, constraints and row policies of their tables,
// and the rights their owner gave other roles on them. Compared before and
// after a replacement, what is missing afterwards was somebody else's.
std::vector<std::string> objectsInside(Server& server) {
    const std::string erp = "n.nspname IN (" + kErpSchemas + ")";
    const std::string grantee = "CASE WHEN a.grantee = 0 THEN 'PUBLIC' ELSE pg_get_userbyid(a.grantee) END";
    return server.column(R"(
SELECT CASE c.relkind WHEN 'v' THEN 'view ' WHEN 'm' THEN 'materialized view ' WHEN 'S' THEN 'sequence '
                      WHEN 'f' THEN 'foreign table ' WHEN 'i' THEN 'index ' ELSE 'table ' END
       || n.nspname || '.' || c.relname
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE )" + erp + R"( AND c.relkind IN ('r', 'p', 'v', 'm', 'S', 'f', 'i')
UNION
SELECT 'function ' || n.nspname || '.' || p.proname || '(' || pg_get_function_identity_arguments(p.oid) || ')'
FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace WHERE )" +
                         erp + R"(
UNION
SELECT 'trigger ' || t.tgname || ' on ' || n.nspname || '.' || c.relname
FROM pg_trigger t JOIN pg_class c ON c.oid = t.tgrelid JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE NOT t.tgisinternal AND )" +
                         erp + R"(
UNION
SELECT 'constraint ' || k.conname || ' on ' || n.nspname || '.' || c.relname || ' ' || pg_get_constraintdef(k.oid)
FROM pg_constraint k JOIN pg_class c ON c.oid = k.conrelid JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE )" + erp + R"(
UNION
SELECT 'policy ' || p.polname || ' on ' || n.nspname || '.' || c.relname
FROM pg_policy p JOIN pg_class c ON c.oid = p.polrelid JOIN pg_namespace n ON n.oid = c.relnamespace
WHERE )" + erp + R"(
UNION
SELECT 'grant ' || a.privilege_type || ' on ' || n.nspname || '.' || c.relname || ' to ' || )" +
                         grantee + R"(
FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace, aclexplode(c.relacl) a
WHERE )" + erp + R"( AND a.grantee <> c.relowner
UNION
SELECT 'grant ' || a.privilege_type || ' on function ' || n.nspname || '.' || p.proname || ' to ' || )" +
                         grantee + R"(
FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace, aclexplode(p.proacl) a
WHERE )" + erp + R"( AND a.grantee <> p.proowner
UNION
SELECT 'grant ' || a.privilege_type || ' on schema ' || n.nspname || ' to ' || )" +
                         grantee + R"(
FROM pg_namespace n, aclexplode(n.nspacl) a WHERE )" +
                         erp + R"( AND a.grantee <> n.nspowner)");
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& name : names) out += (out.empty() ? "" : ", ") + name;
    return out;
}

// The embedded build the load copies from: a private folder (owner-only, as
// mkdtemp makes it) in the temporary folder, removed when the load ends
// however it ends. Removal on a kill is left to a small watcher started with
// it, in a process group of its own (a Ctrl+C to the load does not reach
// it): it waits on a pipe whose only writer is this process, and when the
// process is gone, however it died, it removes the folder.
class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "relatorios-demo.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
        try {
            startWatcher();
        } catch (...) {
            remove();
            throw;
        }
    }
    ~TemporaryFolder() {
        remove();
        if (watcherInput_ >= 0) ::close(watcherInput_);  // the watcher reads the end and finds nothing left
        if (watcher_ > 0) ::waitpid(watcher_, nullptr, 0);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    void remove() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    void startWatcher() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0) throw std::runtime_error("cannot watch the temporary folder");
        posix_spawn_file_actions_t actions;
        posix_spawnattr_t attributes;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, ends[0], 0);
        posix_spawnattr_init(&attributes);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
        const std::string folder = path_.string();
        const char* argv[] = {"sh", "-c", "read -r _; rm -rf -- \"$1\"", "sh", folder.c_str(), nullptr};
        const int failed =
            ::posix_spawn(&watcher_, "/bin/sh", &actions, &attributes, const_cast<char**>(argv), environ);
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
        ::close(ends[0]);
        if (failed != 0) {
            ::close(ends[1]);
            watcher_ = 0;
            throw std::runtime_error("cannot watch the temporary folder");
        }
        watcherInput_ = ends[1];
    }

    std::filesystem::path path_;
    pid_t watcher_ = 0;
    int watcherInput_ = -1;
};

}  // namespace

ServerLoad loadDemoServer(const std::string& uri, const embedded::DemoOptions& options, embedded::DemoProgress progress,
                          const std::function<void()>& committed) {
    if (options.rolePassword.empty()) throw std::invalid_argument("the application role needs a password");
    const auto report = [&](const std::string& status, double fraction) {
        if (progress) progress(status, fraction);
    };
    Server server(uri);
    const bool replacing = server.holds("SELECT 1 FROM pg_namespace WHERE nspname = 'dorvel'");
    if (replacing && !options.replaceExisting)
        throw std::runtime_error("the database already holds the ERP's schemas; ask to replace them");
    refuseRolesOfOthers(server);

    // The same data as the embedded builder makes from the same seed.
    TemporaryFolder folder;
    embedded::DemoOptions embeddedOptions = options;
    embeddedOptions.replaceExisting = true;
    embedded::buildDemoDatabase(folder.path(), embeddedOptions,
                                [&](const std::string& status, double fraction) { report(status, fraction * 0.6); });
    AttachedDatabase source(folder.path());

    // One transaction (the server's DDL is transactional, roles included):
    // a load that fails or is refused leaves the database and the cluster
    // as they were.
    ServerLoad committedLoad;
    server.run("BEGIN");
    try {
        std::vector<std::string> before;
        if (replacing) {
            const auto dependents = dependentsOutside(server);
            if (!dependents.empty())
                throw std::runtime_error("objects outside the ERP's schemas depend on them and would go with them: " +
                                         joined(dependents) + ". Drop or change them first; nothing was changed");
            before = objectsInside(server);
            server.run("DROP SCHEMA dorvel, dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat CASCADE");
        }
        const std::string role = makeRoleLogin(server, options.rolePassword);
        ServerLoad load;
        load.madeRoles = makeMissingLoginRoles(server, options.password);
        server.run(contractTablesSql());
        // The tables in the order their references need.
        const std::vector<std::string> tables = catalogue::sharedTableNames();
        int done = 0;
        for (const std::string& table : tables) {
            report("copying " + table, 0.6 + 0.3 * double(done++) / double(tables.size()));
            copyTable(server, source.handle(), table);
        }
        report("indexes and server routines", 0.9);
        server.run(contractIndexesSql());
        server.run(contractRoutinesSql(role));
        server.run(roleLoginSql(embedded::kDemoRole, role));
        // What stood in the ERP's schemas and the load did not make again
        // was somebody else's.
        std::vector<std::string> lost;
        auto after = objectsInside(server);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(lost));
        if (!lost.empty())
            throw std::runtime_error(
                "the ERP's schemas hold objects the demo does not make, which a replacement would "
                "lose: " +
                joined(lost) + ". Move or drop them first; nothing was changed");
        server.run("COMMIT");
        committedLoad = std::move(load);
    } catch (...) {
        try {
            server.run("ROLLBACK");
        } catch (const std::exception&) {
            // The connection is gone: the server rolls the transaction back itself.
        }
        throw;
    }
    // Committed: the load is done. What follows only helps the planner; its
    // failure is a warning.
    if (committed) committed();
    report("analysing", 0.95);
    try {
        server.run("ANALYZE");
    } catch (const std::exception& e) {
        committedLoad.warnings.push_back(std::string("the statistics were not gathered (run ANALYZE later): ") +
                                         e.what());
    }
    report("done", 1.0);
    return committedLoad;
}

void copyEmbeddedTables(const std::string& uri, const std::filesystem::path& folder,
                        const std::vector<std::string>& tables) {
    Server server(uri);
    AttachedDatabase source(folder);
    for (const std::string& table : tables) copyTable(server, source.handle(), table);
}

}  // namespace dorvel::server
