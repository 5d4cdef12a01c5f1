// R203 on the PostgreSQL server: on a demo database of 1,000,000 lots, the
// time from the run's start to the PDF for one month, one year and one
// manifest (query open, layout, PDF), and the report query through the
// module's query layer against the same SQL read bare through libpq in
// single-row mode, in the same program run: each read kRounds times, the
// two ways taking turns, the fastest of each compared (a machine shared
// with other work slows single runs at random). bench_r203 prints the
// embedded engine's figures for the same cases. Prints figures; never
// fails a build.
//
//   bench_r203_server ADMIN-URI [--lots N]
//   (make bench runs it on a private cluster: scripts/test-postgres.sh run)
#include "db/demo_data.h"
#include "db/postgres/demo_loader.h"
#include "output/query_pipeline.h"
#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/query.h"
#include "platform/db/sql_parameters.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "reports/r203/r203_layout.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"
#include "r203_bench_cases.h"

#include <QApplication>
#include <algorithm>
#include <QDate>
#include <chrono>
#include <cstdio>
#include <libpq-fe.h>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using r203bench::Case;
using r203bench::Clock;
using r203bench::kCases;
using r203bench::seconds;

constexpr int kRounds = 3;

std::string singleValue(PGconn* conn, const std::string& sql) {
    PGresult* r = PQexec(conn, sql.c_str());
    std::string value = PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) > 0 ? PQgetvalue(r, 0, 0) : "";
    PQclear(r);
    return value;
}

// The database of the benchmark on the server: loaded once, kept for later runs.
std::string prepareDatabase(const std::string& adminUri, std::int64_t lots, std::string& rolePassword) {
    PGconn* admin = PQconnectdb(adminUri.c_str());
    if (PQstatus(admin) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(admin));
    const std::string name = "relatorios_bench_" + std::to_string(lots);
    const bool exists = !singleValue(admin, "SELECT 1 FROM pg_database WHERE datname = '" + name + "'").empty();
    if (!exists) PQclear(PQexec(admin, ("CREATE DATABASE " + name).c_str()));
    PQfinish(admin);
    std::string uri = adminUri;
    const std::size_t slash = uri.find('/', uri.find("://") + 3);
    const std::size_t query = uri.find('?', slash);
    uri = uri.substr(0, slash + 1) + name + (query == std::string::npos ? "" : uri.substr(query));
    // A fresh role password each run: the load stores it; an existing database gets it anew.
    rolePassword = dorvel::embedded::generatedRolePassword();
    dorvel::embedded::DemoOptions options;
    options.lots = lots;
    options.rolePassword = rolePassword;
    options.replaceExisting = true;
    if (!exists) {
        const auto started = Clock::now();
        dorvel::server::loadDemoServer(uri, options);
        std::printf("demo loaded into %s: %lld lots in %.1f s\n", name.c_str(), static_cast<long long>(lots),
                    seconds(started));
    } else {
        PGconn* conn = PQconnectdb(uri.c_str());
        const char* values[] = {rolePassword.c_str()};
        PQclear(PQexecParams(conn, "UPDATE dorvel.funcao_banco SET senha_hash = crypt($1, gen_salt('bf', 8))", 1,
                             nullptr, values, nullptr, nullptr, 0));
        PQfinish(conn);
    }
    return uri;
}

// The statement the query layer sends, read bare: libpq, single-row mode,
// on a connection of its own with the session the driver makes (role,
// date style, planner settings, search path). The connection is made once
// and kept, as the layer's is, so neither read pays for a new backend.
class BareLibpq {
public:
    BareLibpq(const std::string& address, const std::string& role, const std::string& rolePassword)
        : conn_(PQconnectdb((address + "&user=demo&password=demo").c_str()), PQfinish) {
        if (PQstatus(conn_.get()) != CONNECTION_OK) throw std::runtime_error(PQerrorMessage(conn_.get()));
        for (const std::string& s :
             {std::string("SELECT dorvel.inicia_sessao()"),
              "SELECT dorvel.habilita_papel('" + role + "', '" + rolePassword + "')", std::string("SET ROLE dorvel_user"),
              "SELECT dorvel.encerra_papel('" + role + "')", std::string("SET datestyle = 'ISO, DMY'"),
              std::string("SET join_collapse_limit = 16"), std::string("SET from_collapse_limit = 16"),
              std::string("SET search_path = \"$user\", public, pg_catalog")})
            PQclear(PQexec(conn_.get(), s.c_str()));
    }

    // Seconds to read every row of the query's statement; bytes read.
    double read(const platform::db::Query& prepared, std::size_t& bytes) {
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
        PQsendQueryParams(conn_.get(), statement.sql.c_str(), int(values.size()), types.data(), values.data(),
                          nullptr, nullptr, 0);
        PQsetSingleRowMode(conn_.get());
        bytes = 0;
        while (PGresult* r = PQgetResult(conn_.get())) {
            if (PQresultStatus(r) == PGRES_FATAL_ERROR) std::fprintf(stderr, "bare: %s", PQresultErrorMessage(r));
            for (int row = 0; row < PQntuples(r); ++row)
                for (int c = 0; c < PQnfields(r); ++c) bytes += std::size_t(PQgetlength(r, row, c));
            PQclear(r);
        }
        return seconds(started);
    }

private:
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn_;
};

long long biggestManifest(const std::string& alias) {
    platform::db::Query q(alias);
    q.setText("select p.sequencial_romaneio from dorvel_ven.pedido p, dorvel_ven.item_pedido i, "
              "dorvel_ven.item_pedido_lote ipl where i.sequencial_pedido = p.sequencial_pedido "
              "and ipl.sequencial_item_pedido = i.sequencial_item_pedido and p.codigo_empresa = 1 "
              "group by p.sequencial_romaneio order by count(*) desc, 1");
    q.open();
    return q.field(0).toInt();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_r203_server ADMIN-URI [--lots N]\n");
        return 2;
    }
    std::int64_t lots = 1000000;
    if (argc >= 4 && std::string(argv[2]) == "--lots") lots = std::stoll(argv[3]);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    std::string rolePassword;
    const std::string uri = prepareDatabase(argv[1], lots, rolePassword);
    // The module's address: the same database without the administrator's credentials.
    const std::size_t slash = uri.find('/', uri.find("://") + 3);
    const std::string address = "postgresql:///" + uri.substr(slash + 1);

    platform::db::Connection connection("Data_Base");
    platform::db::ParameterList params;
    params.set("SERVER NAME", address);
    params.set("USER NAME", "demo");
    params.set("PASSWORD", "demo");
    connection.setParams(params);
    connection.openOwn();  // the login is not part of the run
    {
        platform::db::Query role;
        role.setText("SET ROLE DORVEL_USER IDENTIFIED BY " + rolePassword);
        role.execute();
    }
    const long long manifest = biggestManifest("Data_Base");

    for (const Case& c : kCases) {
        R203Escolha e;
        e.codigoEmpresa = 1;
        e.textoRomaneio = c.manifest ? QString::number(manifest) : QStringLiteral("0");
        e.romaneio = double(manifest);
        if (!c.manifest) {
            e.dataInicial = platform::toDayCount(c.from);
            e.dataFinal = platform::toDayCount(c.to);
        }
        const auto started = Clock::now();
        platform::db::Query query("Data_Base");
        query.setLines(R203QueryLines());
        R203Filtros filtros;
        PreparaRelatorioR203(query, e, filtros);
        const double openSeconds = seconds(started);
        auto report = CriaRelatorioR203();
        output::QueryPipeline rows(query);
        const auto document = platform::report::generate(*report, rows);
        const double laidOut = seconds(started);
        platform::report::writePdf(*document, QString("/tmp/bench_r203_server_%1.pdf").arg(c.name));
        const double total = seconds(started);

        BareLibpq bareConnection(address, "DORVEL_USER", rolePassword);
        double layer = 1e9, bare = 1e9;
        long count = 0;
        std::size_t bytes = 0;
        for (int round = 0; round < kRounds; ++round) {
            const auto layerStart = Clock::now();
            query.first();
            count = 0;
            for (; !query.eof(); query.next(), ++count)
                for (int f = 0; f < query.fieldCount(); ++f) query.field(f);
            layer = std::min(layer, seconds(layerStart));
            bare = std::min(bare, bareConnection.read(query, bytes));
        }
        std::printf("postgres %-9s rows %7ld  pages %5d  run %7.3f s (query open %.3f, layout %.3f, pdf %.3f)  "
                    "query layer %.3f s vs bare libpq %.3f s (%.1f MB; fastest of %d each) = %.2fx\n",
                    c.name, count, document->pageCount(), total, openSeconds, laidOut - openSeconds, total - laidOut,
                    layer, bare, double(bytes) / 1e6, kRounds, layer / bare);
    }
    return 0;
}
