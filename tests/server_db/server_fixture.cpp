/*
 * Loads the same generated data into an embedded folder and a PostgreSQL database, then gives
 * tests the means to put one statement to each and compare the answers. The constructor fills both
 * sides, the login functions differ only in the server name they give, and connect turns a login
 * into a session with role, format and company set. Helpers that take an alias go through the
 * module's Query, while those that take a RawConnection talk to the server by libpq alone. Results
 * pass through readAll, which evens out dates, before they are compared.
 */
#include "server_fixture.h"

#include "db/demo/demo_data.h"
#include "db/demo/server_loader.h"
#include "db/erp_database.h"
#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testsupport {

// Both loaders get the same options, and equal lots and seed are what make the rows comparable.
// The role's password is generated for each demo, so two demos do not share it.
DemoOnBothEngines::DemoOnBothEngines(const PgServer& server, std::int64_t lots, std::uint64_t seed)
        : database_(std::make_unique<PgDatabase>(server)),
          password_(server.runPassword()),
          rolePassword_(generatedPassword()) {
    dorvel::registerDatabaseEngines();
    dorvel::embedded::DemoOptions options;
    options.lots = lots;
    options.seed = seed;
    options.password = password_;
    options.rolePassword = rolePassword_;
    options.replaceExisting = true;
    dorvel::embedded::buildDemoDatabase(folder_.path(), options);
    dorvel::server::loadDemoServer(database_->adminUri(), options);
}

platform::db::ParameterList DemoOnBothEngines::embeddedLogin() const {
    platform::db::ParameterList params;
    params.set("SERVER NAME", folder_.path().string());
    params.set("USER NAME", "demo");
    params.set("PASSWORD", password_);
    return params;
}

platform::db::ParameterList DemoOnBothEngines::serverLogin() const {
    platform::db::ParameterList params = embeddedLogin();
    // Replaces the folder path with the database's address; user and password stay the same, so
    // one person logs in on both engines.
    params.set("SERVER NAME", database_->address());
    return params;
}

platform::db::ParameterList DemoOnBothEngines::standbyLogin() const {
    platform::db::ParameterList params = embeddedLogin();
    params.set("SERVER NAME", PgServer::find()->standbyAddress(database_->name()));
    return params;
}

std::unique_ptr<platform::db::Connection> DemoOnBothEngines::connect(const std::string& alias,
                                                                     const platform::db::ParameterList& login,
                                                                     int company) const {
    auto connection = std::make_unique<platform::db::Connection>(alias);
    connection->setParams(login);
    // Set before openOwn so that it runs as the connection opens. alias is copied because the
    // caller's string may be gone by a later connect, while this is held as a pointer, so the demo
    // must outlive the connection.
    connection->setAfterConnect([this, alias, company](platform::db::Connection&) {
        platform::db::Query q(alias);
        // The role comes first: on the server, taking it moves the session to the role's own
        // connection, and the format and company must be set on that one.
        q.setText("SET ROLE DORVEL_USER IDENTIFIED BY " + rolePassword_);
        q.execute();
        q.setText("BEGIN DORVEL.SET_NLS_PARAMETERS; END;");
        q.execute();
        q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:empresa); END;");
        q.bind("empresa", double(company));
        q.execute();
    });
    connection->openOwn();
    return connection;
}

// Any rows are discarded. Only DatabaseError becomes text; another exception goes on to the test.
std::string errorOf(const std::string& alias, const std::string& sql) {
    try {
        platform::db::Query q(alias);
        q.setText(sql);
        q.execute();
    } catch (const platform::db::DatabaseError& e) {
        return e.what();
    }
    return "";
}

// PQconnectdb reports failure through the connection's status, not by throwing, so callers check
// PQstatus. A failed connection must be released with PQfinish too.
RawConnection::RawConnection(const std::string& conninfo) : conn_(PQconnectdb(conninfo.c_str()), PQfinish) {}

// The address already has a query part, so user and password are added with & as they stand and
// must need no percent-encoding.
RawConnection loginAs(const PgDatabase& database, const std::string& user, const std::string& password) {
    // postgresql:///db?host=...&port=...
    RawConnection conn(database.address() + "&user=" + user + "&password=" + password);
    // ASSERT cannot be used in a function that returns a value, so after a failed login the
    // unusable connection is still returned.
    EXPECT_EQ(PQstatus(conn.get()), CONNECTION_OK) << user << ": " << PQerrorMessage(conn.get());
    return conn;
}

std::string stateOf(const RawConnection& conn, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), PQclear);
    // Null when the statement succeeded. A text of several statements stops at the first error,
    // whose state this is.
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    return state ? state : "";
}

std::string firstValue(const RawConnection& conn, const std::string& sql) {
    std::unique_ptr<PGresult, decltype(&PQclear)> result(PQexec(conn.get(), sql.c_str()), PQclear);
    EXPECT_EQ(PQresultStatus(result.get()), PGRES_TUPLES_OK) << sql << ": " << PQresultErrorMessage(result.get());
    // The value belongs to the result and is copied into the returned string before PQclear frees
    // it. A null reads as "".
    return PQntuples(result.get()) > 0 ? PQgetvalue(result.get(), 0, 0) : "";
}

std::string roleLoginOf(const PgDatabase& database) {
    const RawConnection admin(database.adminUri());
    return firstValue(admin, "select login from dorvel.funcao_banco where funcao = 'DORVEL_USER'");
}

Rows readAll(platform::db::Query& query) {
    Rows rows;
    // Starts at the query's current row and leaves it at the end, so a second call returns no
    // rows.
    for (; !query.eof(); query.next()) {
        auto& row = rows.emplace_back();
        for (int c = 0; c < query.fieldCount(); ++c) {
            platform::db::Value value = query.field(c);
            if (value.kind() == platform::db::ValueKind::Text)
                if (auto days = platform::dayCountFromIso(value.toString())) value = platform::db::DateTime{*days};
            row.push_back(std::move(value));
        }
    }
    return rows;
}

// Weights are sums of doubles; the engines may add them in another order.
bool sameValue(const platform::db::Value& a, const platform::db::Value& b) {
    using platform::db::ValueKind;
    // The tolerance grows with the value: about 0.002 for 2,000,000, and 1e-9 for anything up to
    // 1. An integer against a double goes to the plain comparison.
    if (a.kind() == ValueKind::Float && b.kind() == ValueKind::Float)
        return std::fabs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(a.toDouble()));
    return a == b;
}

void expectSameRows(const Rows& server, const Rows& embedded, const std::string& what) {
    // Sizes are asserted first so the indexes below stay in range. A failed ASSERT leaves this
    // function only, and the calling test goes on.
    ASSERT_EQ(server.size(), embedded.size()) << what;
    for (std::size_t r = 0; r < server.size(); ++r) {
        ASSERT_EQ(server[r].size(), embedded[r].size()) << what << " row " << r;
        for (std::size_t c = 0; c < server[r].size(); ++c)
            EXPECT_TRUE(sameValue(server[r][c], embedded[r][c]))
                << what << " row " << r << " column " << c << ": server '" << server[r][c].toString() << "' embedded '"
                << embedded[r][c].toString() << "'";
    }
}

}  // namespace testsupport
