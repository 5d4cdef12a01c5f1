/*
 * Times one report query on a PostgreSQL server in two ways, through the query layer and bare
 * through libpq. Constructing ServerBench prepares the database, opens the module's connection and
 * takes its role, then makes the BareLibpq that stays connected beside it. All of them depend on
 * one role password generated per object, so prepareDatabase has to store it before SET ROLE or
 * the bare login can use it. Each run times the report first and passes the bare read to
 * compareWithBare as a callback over the same query and parameters.
 */
#include "r203_server_bench.h"

#include "db/demo/demo_data.h"
#include "db/demo/server_loader.h"
#include "db/postgres/contract.h"
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/sql_parameters.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace r203bench {
namespace {

// A failed statement, a result without rows and an SQL NULL all come back as an empty string. The
// text is copied before PQclear frees the result that holds it.
std::string singleValue(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

// The database of the benchmark on the server: loaded once, kept for later
// runs. A fresh role password each run: the load stores it; an existing
// database gets it anew.
std::string prepareDatabase(const std::string& adminUri, std::int64_t lots, const std::string& rolePassword) {
    PGconn* admin = PQconnectdb(adminUri.c_str());
    if (PQstatus(admin) != CONNECTION_OK) {
        // The message lives inside the connection, so it is copied before PQfinish frees it.
        const std::string message = PQerrorMessage(admin);
        PQfinish(admin);
        throw std::runtime_error(message);
    }
    const std::string name = "relatorios_bench_" + std::to_string(lots);
    const bool exists = !singleValue(admin, "SELECT 1 FROM pg_database WHERE datname = '" + name + "'").empty();
    if (!exists) PQclear(PQexec(admin, ("CREATE DATABASE " + name).c_str()));
    PQfinish(admin);
    std::string uri = adminUri;
    const std::size_t slash = uri.find('/', uri.find("://") + 3);
    const std::size_t query = uri.find('?', slash);
    uri = uri.substr(0, slash + 1) + name + (query == std::string::npos ? "" : uri.substr(query));
    dorvel::embedded::DemoOptions options;
    options.lots = lots;
    options.rolePassword = rolePassword;
    options.replaceExisting = true;
    if (!exists) {
        const auto started = Clock::now();
        dorvel::server::loadDemoServer(uri, options);
        std::printf("server: demo loaded into %s: %lld lots in %.1f s\n", name.c_str(), static_cast<long long>(lots),
                    seconds(started));
    } else {
        PGconn* conn = PQconnectdb(uri.c_str());
        const std::string login =
            singleValue(conn, "SELECT login FROM dorvel.funcao_banco WHERE funcao = 'DORVEL_USER'");
        // The verifier is computed on the client, so the ALTER ROLE statement never carries the
        // password in clear. libpq allocates it, hence PQfreemem.
        if (char* verifier = PQencryptPasswordConn(conn, rolePassword.c_str(), login.c_str(), "scram-sha-256")) {
            PQclear(PQexec(conn, ("ALTER ROLE " + login + " PASSWORD '" + verifier + "'").c_str()));
            PQfreemem(verifier);
        }
        PQfinish(conn);
    }
    // The module's address: the same database without the administrator's credentials.
    return "postgresql:///" + uri.substr(slash + 1);
}

}  // namespace

// Makes two connections: the first, as demo, only asks papel_login which login stands for the role
// and closes when the constructor ends; the second uses that login and is kept. The address must
// already have a query part, because the credentials are appended with "&".
BareLibpq::BareLibpq(const std::string& address, const std::string& role, const std::string& rolePassword)
        : conn_(nullptr, PQfinish) {
    // Logged in as the role's login, for DEMO, as the session does (pg_session.h).
    std::unique_ptr<PGconn, decltype(&PQfinish)> person(PQconnectdb((address + "&user=demo&password=demo").c_str()),
                                                        PQfinish);
    if (PQstatus(person.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(person.get()));
    const std::string login = singleValue(person.get(), "SELECT dorvel.papel_login('" + role + "')");
    conn_.reset(PQconnectdb((address + "&user=" + login + "&password=" + rolePassword).c_str()));
    if (PQstatus(conn_.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_.get()));
    // These settings belong to the session, so applying them once covers every later read. The
    // false given to set_config keeps the value beyond the current transaction.
    for (const std::string& s :
         {std::string("SET datestyle = 'ISO, DMY'"), std::string("SET join_collapse_limit = 16"),
          std::string("SET from_collapse_limit = 16"), std::string("SET search_path = ora_compat, pg_catalog"),
          std::string("SELECT set_config('relatorios.usuario', 'demo', false)"), std::string("SET work_mem = '64MB'"),
          std::string("SET jit = off")})
        PQclear(PQexec(conn_.get(), s.c_str()));
}

// Parsing, translating and binding happen before the clock starts, so the figure covers only
// sending the statement and fetching its rows.
double BareLibpq::read(const platform::db::Query& prepared) {
    const auto parsed = platform::db::parseParameters(prepared.text());
    const platform::db::dialect::OracleToPostgres translator({{"dorvel.dorvel_session"}});
    const auto statement = translator.translate(parsed.engineText).statements.at(0);
    // Bound as the layer binds them: dates as timestamps, nothing as NULL.
    std::vector<std::string> texts;
    // Runs parallel to texts and nulls, with one entry per placeholder in the order of
    // statement.parameters.
    std::vector<unsigned> types;
    std::vector<bool> nulls;
    for (int index : statement.parameters) {
        const auto value = prepared.parameter(parsed.names[std::size_t(index)]);
        const bool date = value.kind() == platform::db::ValueKind::DateTime;
        texts.push_back(date ? platform::toIsoText(value.toDateTime().days) : value.toString());
        // Type 0 lets the server infer the parameter's type from its place in the statement.
        types.push_back(date ? 1114 : 0);
        // Oracle does not tell an empty string from NULL, so empty text is sent as NULL too.
        nulls.push_back(value.isNull() || texts.back().empty());
    }
    // The pointers are taken only once texts is complete, since a growing vector may move its
    // strings and leave earlier pointers dangling.
    std::vector<const char*> values;
    for (std::size_t i = 0; i < texts.size(); ++i) values.push_back(nulls[i] ? nullptr : texts[i].c_str());
    const auto started = Clock::now();
    PQsendQueryParams(conn_.get(), statement.sql.c_str(), int(values.size()), types.data(), values.data(), nullptr,
                      nullptr, 0);
    // Takes effect only between sending the query and the first PQgetResult; otherwise libpq would
    // collect the whole result in memory first.
    PQsetSingleRowMode(conn_.get());
    std::size_t bytes = 0;  // every value is looked at, as the layer's reader does
    // Each row arrives as a result of its own. Reading on until null, even after an error, is what
    // frees the connection for the next query.
    while (PGresult* r = PQgetResult(conn_.get())) {
        if (PQresultStatus(r) == PGRES_FATAL_ERROR) std::fprintf(stderr, "bare: %s", PQresultErrorMessage(r));
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < PQnfields(r); ++c) bytes += std::size_t(PQgetlength(r, row, c));
        PQclear(r);
    }
    return seconds(started);
}

// Members are initialised in the order of their declaration, so rolePassword_ must stay declared
// before address_, whose initialiser uses it.
ServerBench::ServerBench(const std::string& adminUri, std::int64_t lots)
        : rolePassword_(dorvel::embedded::generatedRolePassword()),
          address_(prepareDatabase(adminUri, lots, rolePassword_)) {
    platform::db::ParameterList params;
    params.set("SERVER NAME", address_);
    params.set("USER NAME", "demo");
    params.set("PASSWORD", "demo");
    connection_.setParams(params);
    connection_.openOwn();  // the login is not part of the run
    // Names the same "Data_Base" as connection_, which therefore has to be open by now.
    platform::db::Query role("Data_Base");
    role.setText("SET ROLE DORVEL_USER IDENTIFIED BY " + rolePassword_);
    role.execute();
    bare_ = std::make_unique<BareLibpq>(address_, "DORVEL_USER", rolePassword_);
}

Figures ServerBench::run(const Case& c, long long manifest) {
    TimedReport run(choiceFor(c, manifest), QString("/tmp/bench_r203_server_%1.pdf").arg(c.name));
    compareWithBare(run.query, run.figures, [&] { return bare_->read(run.query); });
    return run.figures;
}

}  // namespace r203bench
