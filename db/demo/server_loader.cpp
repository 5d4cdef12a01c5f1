#include "db/demo/server_loader.h"

#include "db/attached_database.h"
#include "db/catalogue/catalogue.h"
#include "db/postgres/contract.h"
#include "db/server/statement.h"

#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

namespace dorvel::server {
namespace {

using embedded::AttachedDatabase;
using embedded::Statement;

class Server {
public:
    explicit Server(const std::string& uri) : conn_(PQconnectdb(uri.c_str()), PQfinish) {
        if (PQstatus(conn_.get()) != CONNECTION_OK)
            throw std::runtime_error(std::string("cannot connect to the database server: ")
                                     + PQerrorMessage(conn_.get()));
        run("SET client_min_messages = warning");
    }
    PGconn* handle() const { return conn_.get(); }

    void run(const std::string& sql, const std::vector<std::string>& params = {}) {
        std::vector<const char*> values;
        for (const auto& p : params) values.push_back(p.c_str());
        // Several statements in one text run only without parameters.
        std::unique_ptr<PGresult, decltype(&PQclear)> result(
            params.empty() ? PQexec(conn_.get(), sql.c_str())
                           : PQexecParams(conn_.get(), sql.c_str(), int(values.size()), nullptr, values.data(),
                                          nullptr, nullptr, 0),
            PQclear);
        const ExecStatusType status = PQresultStatus(result.get());
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(PQresultErrorMessage(result.get()));
    }
    bool holds(const std::string& sql) {
        std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn_.get(), sql.c_str()), PQclear);
        return PQresultStatus(result.get()) == PGRES_TUPLES_OK && PQntuples(result.get()) > 0;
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
    case SQLITE_NULL: out += "\\N"; return;
    case SQLITE_INTEGER: out += std::to_string(sqlite3_column_int64(row, column)); return;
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
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += text[i];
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

// A login role with the demo password: created, or given the password again.
void loginRole(Server& server, const std::string& user, const std::string& password) {
    const std::string stored = server.literal(server.verifier(user, password));
    server.run("DO $$ BEGIN CREATE ROLE " + user + " LOGIN PASSWORD " + stored +
               "; EXCEPTION WHEN duplicate_object OR unique_violation THEN ALTER ROLE " + user + " LOGIN PASSWORD " + stored +
               "; END $$");
}

class TemporaryFolder {
public:
    TemporaryFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "relatorios-demo.XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~TemporaryFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace

void loadDemoServer(const std::string& uri, const embedded::DemoOptions& options, embedded::DemoProgress progress) {
    if (options.rolePassword.empty()) throw std::invalid_argument("the application role needs a password");
    const auto report = [&](const std::string& status, double fraction) {
        if (progress) progress(status, fraction);
    };
    Server server(uri);
    if (server.holds("SELECT 1 FROM pg_namespace WHERE nspname = 'dorvel'")) {
        if (!options.replaceExisting)
            throw std::runtime_error("the database already holds the ERP's schemas; ask to replace them");
        server.run("DROP SCHEMA IF EXISTS dorvel, dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat CASCADE");
    }

    // The same data as the embedded builder makes from the same seed.
    TemporaryFolder folder;
    embedded::DemoOptions embeddedOptions = options;
    embeddedOptions.replaceExisting = true;
    embedded::buildDemoDatabase(folder.path(), embeddedOptions, [&](const std::string& status, double fraction) {
        report(status, fraction * 0.6);
    });
    AttachedDatabase source(folder.path());

    // Roles belong to the whole cluster (another database may have made
    // them): made at once, outside the load's transaction.
    const std::string role = "dorvel_user";
    server.run("DO $$ BEGIN CREATE ROLE " + role +
               " NOLOGIN; EXCEPTION WHEN duplicate_object OR unique_violation THEN NULL; END $$");
    loginRole(server, "demo", options.password);
    loginRole(server, "gerente", options.password);
    server.run("BEGIN");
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
    server.run("INSERT INTO dorvel.funcao_banco (funcao, senha_hash) VALUES (upper($1), crypt($2, gen_salt('bf', 8)))",
               {role, options.rolePassword});
    server.run("COMMIT");
    report("analysing", 0.95);
    server.run("ANALYZE");
    report("done", 1.0);
}

void copyEmbeddedTables(const std::string& uri, const std::filesystem::path& folder,
                        const std::vector<std::string>& tables) {
    Server server(uri);
    AttachedDatabase source(folder);
    for (const std::string& table : tables) copyTable(server, source.handle(), table);
}

}  // namespace dorvel::server
