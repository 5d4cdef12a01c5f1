/*
 * Builds the database a test works on, with the same users, role and companies on either engine.
 * The embedded engine gets a new schema in a temporary folder, filled step by step. The server
 * engine copies a template database, which the first test to need it builds on the cluster and
 * later tests find by its name. After construction server_ tells the two apart: it is null on the
 * embedded engine, and the address and the fixture SQL follow from it. A host connection then logs
 * in with the parameters the test database hands out.
 */
#include "test_database.h"

#include "db/accounts.h"
#include "db/attached_database.h"
#include "db/schema.h"

#include "db/demo/server_loader.h"
#include "db/erp_database.h"
#include "db/postgres/contract.h"
#include "db/server/password_hash.h"
#include "pg_server.h"

#include <sqlite3.h>
#include <cctype>
#include <cstdlib>
#include <stdexcept>

namespace testsupport {

namespace {
// The production iteration count costs about a second per hash. Test
// databases store their credentials with few iterations: the stored count
// travels with the hash, so logins check them the same way, only faster.
void storeCheapHash(sqlite3* db, const char* table, const char* column, const std::string& name,
                    const std::string& password) {
    // The 1000 here and the 1000 stored in iteracoes below must stay equal, since a login repeats
    // the hash with the stored count.
    const auto hashed = dorvel::embedded::hashPassword(password, 1000);
    // Table and column names cannot be bound as parameters, so they are joined into the text; the
    // name, salt and hash are bound. The numbered parameters let the name come first in the column
    // list though it is bound as ?3.
    const std::string sql = std::string("INSERT OR REPLACE INTO dorvel.") + table + " (" + column +
                            ", senha_salt, senha_hash, iteracoes, alterado_em) "
                            "VALUES (?3, ?1, ?2, 1000, '2026-01-01 00:00:00')";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_blob(stmt, 1, hashed.salt.constData(), int(hashed.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, hashed.hash.constData(), int(hashed.hash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    // The result is kept before the statement is finalized, so the statement is released on
    // failure too. Exactly one changed row counts as success.
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE || sqlite3_changes(db) != 1) throw std::runtime_error("cannot re-hash " + name);
}

// Without a cluster this throws, so a server test fails with an explanation and does not pass
// unrun.
const PgServer& testCluster() {
    const PgServer* server = PgServer::find();
    if (!server)
        throw std::runtime_error(
            "The server engine's tests need the tests' PostgreSQL cluster: run them through ctest, "
            "which starts it (scripts/test-postgres.sh).");
    return *server;
}

// Written in lower case because it goes unquoted into SQL, where PostgreSQL folds names to lower
// case.
const std::string kRoleLogin = "relatorios_test_papel";

// A login role of the cluster (roles belong to the whole cluster), made or
// given its password again.
void serverLogin(const PgServer& server, const std::string& user, const std::string& password) {
    // TESTE becomes teste, the name the template's grants use. CREATE ROLE comes first and the
    // handler turns an existing role into a password change. Tests in parallel may create the same
    // role at once: the loser gets duplicate_object when the role is already visible, or
    // unique_violation when the other session's insert wins in between, so both are caught.
    std::string role = user;
    for (char& c : role) c = char(std::tolower(static_cast<unsigned char>(c)));
    server.exec("postgres", "DO $$ BEGIN CREATE ROLE " + role + " LOGIN PASSWORD '" + password +
                                "'; EXCEPTION WHEN duplicate_object OR unique_violation THEN ALTER ROLE " + role +
                                " LOGIN PASSWORD '" + password + "'; END $$");
}

// The database every server test database is copied from, made once per
// cluster: the contract, TESTE, the role and the three companies, as the
// embedded test database holds them. Tables the tests create later are
// readable by TESTE and the role as well.
const std::string& serverTemplate(const PgServer& server) {
    static const std::string name = "relatorios_test_template";
    // This flag spares later calls in the same process the query; another process finds the
    // finished template by its name in pg_database.
    static bool ready = false;
    if (ready) return name;
    if (!server.rowCount("postgres", "SELECT 1 FROM pg_database WHERE datname = '" + name + "'")) {
        // The work is done under another name and renamed at the end, so the final name stands for
        // a complete template. A half-built database left by a failed attempt is dropped first.
        const std::string building = name + "_building";
        server.exec("postgres", "DROP DATABASE IF EXISTS " + building + " WITH (FORCE)");
        server.exec("postgres", "CREATE DATABASE " + building);
        // The module's role on every test database: one login role of the
        // template's, its password the role's.
        serverLogin(server, kRoleLogin, TestDatabase::kRolePassword);
        // Both logins must exist before the SQL below, whose grants name them.
        serverLogin(server, TestDatabase::kUser, TestDatabase::kPassword);
        const std::string schemas = "dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat";
        // One transaction makes the contract, the rows and the grants appear together or not at
        // all. The default privileges cover tables created later by the same superuser, which is
        // also who runs TestDatabase::sql() on the server; they are stored in the database, so
        // each copy of the template has them.
        server.exec(building, "BEGIN;" + dorvel::server::contractTablesSql() + dorvel::server::contractIndexesSql() +
                                  dorvel::server::contractRoutinesSql(kRoleLogin) +
                                  dorvel::server::roleLoginSql("DORVEL_USER", kRoleLogin) +
                                  ";"
                                  "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES "
                                  "(1, 'Frigorífico Alfa Ltda'), (2, 'Laticínios União S.A.'), "
                                  "(3, 'Carnes Sigilosas ME');"
                                  "INSERT INTO dorvel.permissao_empresa (usuario, codigo_empresa) VALUES "
                                  "('TESTE', 1), ('TESTE', 2);"
                                  "GRANT USAGE ON SCHEMA " +
                                  schemas +
                                  " TO teste;"
                                  "GRANT ALL ON ALL TABLES IN SCHEMA " +
                                  schemas +
                                  " TO teste;"
                                  "ALTER DEFAULT PRIVILEGES IN SCHEMA " +
                                  schemas + " GRANT ALL ON TABLES TO teste, " + kRoleLogin +
                                  ";"
                                  "COMMIT;");
        // The error messages the embedded schema is made with.
        TempDir embedded;
        // This embedded schema serves just as the source of the message table and goes away with
        // its folder at the end of the block.
        dorvel::embedded::createSchema(embedded.path());
        dorvel::server::copyEmbeddedTables(server.adminUri(building), embedded.path(), {"dorvel.mensagem_erro"});
        // PostgreSQL refuses to rename a database that is in use, so the command runs from the
        // postgres database after the work on this one is done.
        server.exec("postgres", "ALTER DATABASE " + building + " RENAME TO " + name);
    }
    // Set last: if a step above throws, the next call looks for the template again.
    ready = true;
    return name;
}
}  // namespace

// An unset or empty variable means the embedded engine. Any other unknown value throws, so a
// misspelt engine name cannot quietly run the suite on SQLite.
Engine testEngine() {
    const char* engine = std::getenv("RELATORIOS_TEST_ENGINE");
    if (!engine || !*engine || std::string(engine) == "sqlite") return Engine::Embedded;
    if (std::string(engine) == "postgres") return Engine::Server;
    throw std::runtime_error(std::string("RELATORIOS_TEST_ENGINE is sqlite or postgres, not ") + engine);
}

const char* engineName(Engine engine) { return engine == Engine::Server ? "postgres" : "sqlite"; }

// On the server the login belongs to the cluster, so a new password for an existing user holds for
// other tests' databases too. Neither branch gives the user access to a company.
void TestDatabase::addUser(const std::string& user, const std::string& password) {
    if (engine_ == Engine::Server) {
        serverLogin(testCluster(), user, password);
        return;
    }
    dorvel::embedded::AttachedDatabase db(dir_.path());
    storeCheapHash(db.handle(), "usuario_banco", "usuario", dorvel::embedded::databaseName(user), password);
}

// Defined here because the header only declares PgDatabase, and unique_ptr needs the complete type
// to delete it.
TestDatabase::~TestDatabase() = default;

std::string TestDatabase::serverName() const { return server_ ? server_->address() : dir_.path().string(); }

// dir_ exists on the server engine too, but nothing is put in it; throwing keeps a test from
// working on an empty folder by mistake.
const std::filesystem::path& TestDatabase::folder() const {
    if (server_) throw std::logic_error("a test database on the server has no folder");
    return dir_.path();
}

TestDatabase::TestDatabase(Engine engine) : engine_(engine) {
    // Runs for each test database, before any connection to it is opened.
    dorvel::registerDatabaseEngines();
    if (engine_ == Engine::Server) {
        const PgServer& server = testCluster();
        // The template already holds the users, the grants and the companies, so nothing is added
        // to the copy.
        server_ = std::make_unique<PgDatabase>(server, serverTemplate(server));
        return;
    }
    // The schema comes first, since every later step opens it. addUser() and sql() open
    // connections of their own on the same folder while db stays open.
    dorvel::embedded::createSchema(dir_.path());
    dorvel::embedded::AttachedDatabase db(dir_.path());
    addUser(kUser, kPassword);
    storeCheapHash(db.handle(), "funcao_banco", "funcao", "DORVEL_USER", kRolePassword);
    sql("INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES "
        "(1, 'Frigorífico Alfa Ltda'), (2, 'Laticínios União S.A.'), (3, 'Carnes Sigilosas ME')");
    // Company 3 gets no grant, which leaves one company that TESTE is not allowed to see.
    dorvel::embedded::grantCompany(db.handle(), kUser, 1);
    dorvel::embedded::grantCompany(db.handle(), kUser, 2);
}

void TestDatabase::sql(const std::string& statements) {
    if (server_) {
        server_->exec(statements);
        return;
    }
    runOnFiles(dir_.path(), statements);
}

void runOnFiles(const std::filesystem::path& folder, const std::string& statements) {
    dorvel::embedded::AttachedDatabase db(folder);
    char* error = nullptr;
    // sqlite3_exec stops at the first statement that fails; those before it stay in effect unless
    // the text opened a transaction itself. The message is copied before SQLite's buffer is freed.
    if (sqlite3_exec(db.handle(), statements.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("test fixture SQL failed: " + message);
    }
}

platform::db::ParameterList TestDatabase::loginParameters() const {
    platform::db::ParameterList params;
    params.set("SERVER NAME", serverName());
    params.set("USER NAME", kUser);
    params.set("PASSWORD", kPassword);
    return params;
}

HostConnection::HostConnection(const TestDatabase& db, const std::string& alias, platform::db::AliasScope scope)
        : alias_(alias), connection_(std::make_unique<platform::db::Connection>(alias, "Default", scope)) {
    // The parameters carry the address and the login, so they are set before the connection opens.
    connection_->setParams(db.loginParameters());
    connection_->openOwn();
}

}  // namespace testsupport
