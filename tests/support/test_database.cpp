#include "test_database.h"

#include "db/accounts.h"
#include "db/attached_database.h"
#include "db/schema.h"

#include <sqlite3.h>
#include <stdexcept>

namespace testsupport {

TestDatabase::TestDatabase() {
    dorvel::embedded::createSchema(dir_.path());
    dorvel::embedded::AttachedDatabase db(dir_.path());
    dorvel::embedded::addUser(db.handle(), kUser, kPassword);
    dorvel::embedded::setRolePassword(db.handle(), "DORVEL_USER", kRolePassword);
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
