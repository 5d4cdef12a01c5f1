// R203 query cancel benchmark: on a demo database (1,000,000 lots unless
// told), the report query of one year opened through the query layer with
// no progress, with a progress that never cancels (what asking costs), and
// with one that cancels after a given time (how soon the engine stops).
// Prints figures; never fails a build.
//
//   bench_r203_cancel [DBDIR [LOTS]]   (default: /tmp/relatorios-bench-1m, built when missing)
#include "db/demo/demo_data.h"
#include "db/erp_database.h"
#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <QCoreApplication>
#include <QDate>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

R203Escolha oneYear() {
    R203Escolha e;
    e.codigoEmpresa = 1;
    e.textoRomaneio = "0";
    e.dataInicial = platform::toDayCount(QDate(2026, 1, 1));
    e.dataFinal = platform::toDayCount(QDate(2026, 12, 31));
    return e;
}

// Opens the year's query; returns the seconds it took.
double openYear(const std::function<bool(long)>& progress) {
    platform::db::Query query("Data_Base");
    query.setLines(R203QueryLines());
    R203Filtros filtros;
    const auto started = Clock::now();
    PreparaRelatorioR203(query, oneYear(), filtros, progress);
    return seconds(started);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    dorvel::registerDatabaseEngines();
    const std::filesystem::path db = argc > 1 ? argv[1] : "/tmp/relatorios-bench-1m";
    const int lots = argc > 2 ? std::atoi(argv[2]) : 1000000;
    if (!std::filesystem::exists(db / "dorvel.db")) {
        std::printf("building a demo database of %d lots in %s ...\n", lots, db.c_str());
        dorvel::embedded::DemoOptions options;
        options.lots = lots;
        dorvel::embedded::buildDemoDatabase(db, options);
    }
    platform::db::Connection connection("Data_Base");
    platform::db::ParameterList params;
    params.set("SERVER NAME", db.string());
    params.set("USER NAME", "demo");
    params.set("PASSWORD", "demo");
    connection.setParams(params);
    connection.openOwn();

    openYear({});  // warms the file cache
    const double bare = openYear({});
    long asked = 0;
    const double asking = openYear([&](long) { return ++asked < 0; });
    std::printf("year query open: %.3f s without progress, %.3f s asking it (%ld times, every %.2f ms) = %+.1f%%\n",
                bare, asking, asked, 1000.0 * asking / double(std::max(asked, 1L)), 100.0 * (asking / bare - 1));
    for (double after : {0.1, 0.5, 0.9}) {
        const double at = bare * after;
        Clock::time_point answered{};
        const auto started = Clock::now();
        try {
            openYear([&](long) {
                if (seconds(started) < at) return false;
                answered = Clock::now();
                return true;
            });
            std::printf("cancel at %.0f%% of the query: the query ended first\n", 100 * after);
        } catch (const platform::db::QueryCancelled&) {
            std::printf("cancel at %.0f%% of the query (%.3f s): stopped %.2f ms after the answer\n", 100 * after, at,
                        1000.0 * seconds(answered));
        }
    }
    return 0;
}
