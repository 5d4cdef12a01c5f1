// Builds the demo database and prints how long it took, how big it is and how
// fast the report's queries run on it. Never fails a run on its figures.
//
//   bench_embdb_demo [--lots N] [--seed S] [--dir DIR] [--keep]
#include "db/attached_database.h"
#include "db/demo_data.h"
#include "db/schema.h"
#include "db/server/statement.h"
#include "tests/embedded_db/r203_sqlite_query.h"

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

using namespace dorvel::embedded;
using Clock = std::chrono::steady_clock;

namespace {

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

struct QueryFigures {
    int rows = 0;
    double seconds = 0;
};

QueryFigures timeQuery(sqlite3* db, const std::string& sql, const std::function<void(Statement&)>& bind)
{
    const auto start = Clock::now();
    Statement query(db, sql);
    bind(query);
    QueryFigures figures;
    while (query.step()) ++figures.rows;
    figures.seconds = secondsSince(start);
    return figures;
}

int parameter(Statement& query, const char* name)
{
    return sqlite3_bind_parameter_index(query.handle(), name);
}

}  // namespace

int main(int argc, char** argv)
{
    DemoOptions options;
    options.lots = 1000000;
    options.rolePassword.clear();
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_embdb_demo";
    bool keep = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--lots") && i + 1 < argc) options.lots = std::stoll(argv[++i]);
        else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) options.seed = std::stoull(argv[++i]);
        else if (!std::strcmp(argv[i], "--dir") && i + 1 < argc) dir = argv[++i];
        else if (!std::strcmp(argv[i], "--keep")) keep = true;
        else {
            std::fprintf(stderr, "usage: %s [--lots N] [--seed S] [--dir DIR] [--keep]\n", argv[0]);
            return 2;
        }
    }
    options.replaceExisting = true;
    try {
        const auto start = Clock::now();
        buildDemoDatabase(dir, options);
        const double buildSeconds = secondsSince(start);
        std::uintmax_t total = 0;
        std::printf("demo database: %lld lots, seed %llu, built in %.1f s\n", static_cast<long long>(options.lots),
                    static_cast<unsigned long long>(options.seed), buildSeconds);
        for (const auto& schema : schemaNames()) {
            const auto size = std::filesystem::file_size(schemaFile(dir, schema));
            total += size;
            std::printf("  %-12s %8.1f MB\n", (schema + ".db").c_str(), static_cast<double>(size) / 1e6);
        }
        std::printf("  folder total %8.1f MB\n", static_cast<double>(total) / 1e6);

        AttachedDatabase database(dir);
        sqlite3* db = database.handle();
        Statement busiest(db, "select p.codigo_empresa, p.sequencial_romaneio, count(*) from dorvel_ven.pedido p "
                              "join dorvel_ven.item_pedido i on i.sequencial_pedido = p.sequencial_pedido "
                              "join dorvel_ven.item_pedido_lote ipl on ipl.sequencial_item_pedido = i.sequencial_item_pedido "
                              "where p.codigo_empresa = 1 and p.sequencial_romaneio is not null "
                              "group by 1, 2 order by 3 desc limit 1");
        const std::int64_t manifest = busiest.step() ? busiest.integer(1) : 0;

        const auto period = timeQuery(db, r203_sql::r203Query(r203_sql::kPeriodFilter), [](Statement& q) {
            q.bind(parameter(q, ":data_inicial"), "2026-03-01").bind(parameter(q, ":data_final"), "2026-03-31")
                .bind(parameter(q, ":codigo_empresa"), 1.0);
        });
        std::printf("R203 company 1, March 2026: %d rows in %.3f s\n", period.rows, period.seconds);
        const auto one = timeQuery(db, r203_sql::r203Query(r203_sql::kManifestFilter), [&](Statement& q) {
            q.bind(parameter(q, ":romaneio"), static_cast<double>(manifest)).bind(parameter(q, ":codigo_empresa"), 1.0);
        });
        std::printf("R203 manifest %lld: %d rows in %.3f s\n", static_cast<long long>(manifest), one.rows, one.seconds);
        const auto search = timeQuery(db, r203_sql::kManifestSearch, [](Statement& q) {
            q.bind(parameter(q, ":codigo_empresa"), 1.0).bind(parameter(q, ":d1"), "2026-06-01")
                .bind(parameter(q, ":d2"), "2026-06-30");
        });
        std::printf("open-manifest search, company 1, June 2026: %d rows in %.4f s\n", search.rows, search.seconds);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_embdb_demo: %s\n", error.what());
    }
    if (!keep) std::filesystem::remove_all(dir);
    return 0;
}
