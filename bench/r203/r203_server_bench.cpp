#include "r203_server_bench.h"

#include "db/demo/demo_data.h"
#include "db/demo/server_loader.h"
#include "db/postgres/contract.h"
#include "platform/db/postgres/role_challenge.h"
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/sql_parameters.h"

#include <cstdio>
#include <stdexcept>
#include <vector>

namespace r203bench {
namespace {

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
        PQclear(PQexec(conn, dorvel::server::roleVerifierSql("DORVEL_USER", rolePassword, 1000).c_str()));
        PQfinish(conn);
    }
    // The module's address: the same database without the administrator's credentials.
    return "postgresql:///" + uri.substr(slash + 1);
}

}  // namespace

BareLibpq::BareLibpq(const std::string& address, const std::string& role, const std::string& rolePassword)
    : conn_(PQconnectdb((address + "&user=demo&password=demo").c_str()), PQfinish) {
    if (PQstatus(conn_.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_.get()));
    // The role's password proved as the session proves it (role_challenge.h).
    const std::string challenge = singleValue(conn_.get(), "SELECT dorvel.desafio_papel('" + role + "')");
    const std::size_t first = challenge.find(':'), second = challenge.find(':', first + 1);
    namespace pg = platform::db::postgres;
    const std::string proof =
        pg::toHex(pg::roleProof(rolePassword, pg::fromHex(challenge.substr(0, first)),
                                std::stoi(challenge.substr(first + 1, second - first - 1)),
                                pg::fromHex(challenge.substr(second + 1)), role));
    for (const std::string& s :
         {std::string("SELECT dorvel.inicia_sessao()"), "SELECT dorvel.habilita_papel('" + role + "', '" + proof + "')",
          std::string("SET ROLE dorvel_user"), "SELECT dorvel.encerra_papel('" + role + "')",
          std::string("SET datestyle = 'ISO, DMY'"), std::string("SET join_collapse_limit = 16"),
          std::string("SET from_collapse_limit = 16"), std::string("SET search_path = \"$user\", public, pg_catalog"),
          std::string("SET work_mem = '64MB'"), std::string("SET jit = off")})
        PQclear(PQexec(conn_.get(), s.c_str()));
}

double BareLibpq::read(const platform::db::Query& prepared) {
    const auto parsed = platform::db::parseParameters(prepared.text());
    const platform::db::dialect::OracleToPostgres translator({{"dorvel.dorvel_session"}});
    const auto statement = translator.translate(parsed.engineText).statements.at(0);
    // Bound as the layer binds them: dates as timestamps, nothing as NULL.
    std::vector<std::string> texts;
    std::vector<unsigned> types;
    std::vector<bool> nulls;
    for (int index : statement.parameters) {
        const auto value = prepared.parameter(parsed.names[std::size_t(index)]);
        const bool date = value.kind() == platform::db::ValueKind::DateTime;
        texts.push_back(date ? platform::toIsoText(value.toDateTime().days) : value.toString());
        types.push_back(date ? 1114 : 0);
        nulls.push_back(value.isNull() || texts.back().empty());
    }
    std::vector<const char*> values;
    for (std::size_t i = 0; i < texts.size(); ++i) values.push_back(nulls[i] ? nullptr : texts[i].c_str());
    const auto started = Clock::now();
    PQsendQueryParams(conn_.get(), statement.sql.c_str(), int(values.size()), types.data(), values.data(), nullptr,
                      nullptr, 0);
    PQsetSingleRowMode(conn_.get());
    std::size_t bytes = 0;  // every value is looked at, as the layer's reader does
    while (PGresult* r = PQgetResult(conn_.get())) {
        if (PQresultStatus(r) == PGRES_FATAL_ERROR) std::fprintf(stderr, "bare: %s", PQresultErrorMessage(r));
        for (int row = 0; row < PQntuples(r); ++row)
            for (int c = 0; c < PQnfields(r); ++c) bytes += std::size_t(PQgetlength(r, row, c));
        PQclear(r);
    }
    return seconds(started);
}

ServerBench::ServerBench(const std::string& adminUri, std::int64_t lots)
    : rolePassword_(dorvel::embedded::generatedRolePassword()),
      address_(prepareDatabase(adminUri, lots, rolePassword_)) {
    platform::db::ParameterList params;
    params.set("SERVER NAME", address_);
    params.set("USER NAME", "demo");
    params.set("PASSWORD", "demo");
    connection_.setParams(params);
    connection_.openOwn();  // the login is not part of the run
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
