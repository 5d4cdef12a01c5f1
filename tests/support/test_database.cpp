#include "test_database.h"

#include "db/accounts.h"
#include "db/attached_database.h"
#include "db/schema.h"

#include "db/server/password_hash.h"

#include <sqlite3.h>
#include <stdexcept>

namespace testsupport {

namespace {
// The production iteration count costs about a second per hash. Test
// databases store their credentials with few iterations: the stored count
// travels with the hash, so logins check them the same way, only faster.
void storeCheapHash(sqlite3* db, const char* table, const char* column, const std::string& name,
                    const std::string& password) {
    const auto hashed = dorvel::embedded::hashPassword(password, 1000);
    const std::string sql = std::string("INSERT OR REPLACE INTO dorvel.") + table + " (" + column +
                            ", senha_salt, senha_hash, iteracoes, alterado_em) "
                            "VALUES (?3, ?1, ?2, 1000, '2026-01-01 00:00:00')";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    sqlite3_bind_blob(stmt, 1, hashed.salt.constData(), int(hashed.salt.size()), SQLITE_TRANSIENT);
    sqlite3_bind_blob(stmt, 2, hashed.hash.constData(), int(hashed.hash.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(stmt, 3, name.c_str(), -1, SQLITE_TRANSIENT);
    const int rc = sqlite3_step(stmt);
    sqlite3_finalize(stmt);
    if (rc != SQLITE_DONE || sqlite3_changes(db) != 1) throw std::runtime_error("cannot re-hash " + name);
}
}  // namespace

void TestDatabase::addUser(const std::string& user, const std::string& password) {
    dorvel::embedded::AttachedDatabase db(dir_.path());
    storeCheapHash(db.handle(), "usuario_banco", "usuario", dorvel::embedded::databaseName(user), password);
}

TestDatabase::TestDatabase() {
    dorvel::embedded::createSchema(dir_.path());
    dorvel::embedded::AttachedDatabase db(dir_.path());
    addUser(kUser, kPassword);
    storeCheapHash(db.handle(), "funcao_banco", "funcao", "DORVEL_USER", kRolePassword);
    sql("INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES "
        "(1, 'Frigorífico Alfa Ltda'), (2, 'Laticínios União S.A.'), (3, 'Carnes Sigilosas ME')");
    dorvel::embedded::grantCompany(db.handle(), kUser, 1);
    dorvel::embedded::grantCompany(db.handle(), kUser, 2);
}

void TestDatabase::sql(const std::string& statements) {
    dorvel::embedded::AttachedDatabase db(dir_.path());
    char* error = nullptr;
    if (sqlite3_exec(db.handle(), statements.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw std::runtime_error("test fixture SQL failed: " + message);
    }
}

platform::db::ParameterList TestDatabase::loginParameters() const {
    platform::db::ParameterList params;
    params.set("SERVER NAME", folder().string());
    params.set("USER NAME", kUser);
    params.set("PASSWORD", kPassword);
    return params;
}

HostConnection::HostConnection(const TestDatabase& db, const std::string& alias)
    : alias_(alias), connection_(std::make_unique<platform::db::Connection>(alias)) {
    connection_->setParams(db.loginParameters());
    connection_->openOwn();
}

}  // namespace testsupport
