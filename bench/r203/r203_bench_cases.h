#pragma once
// The R203 runs the R203 benchmark times on either engine (one month, one
// year, and the biggest manifest of company 1), how one run is timed from
// its start to the PDF, and the table that shows both engines side by side.
// Every query goes to the connection "Data_Base", whichever engine it is.
#include "platform/core/day_count.h"
#include "platform/db/query.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "platform/report/timed_pipeline.h"
#include "report_data/query_pipeline.h"
#include "reports/r203/r203_layout.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <QDate>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace r203bench {

using Clock = std::chrono::steady_clock;
inline double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

struct Case {
    const char* name;
    QDate from, to;
    bool manifest;
};
inline const Case kCases[] = {
    {"month", QDate(2026, 3, 1), QDate(2026, 3, 31), false},
    {"year", QDate(2026, 1, 1), QDate(2026, 12, 31), false},
    {"manifest", {}, {}, true},
};

// The manifest of company 1 with the most lots (the lowest number on a tie).
inline long long biggestManifest() {
    platform::db::Query q("Data_Base");
    q.setText(
        "select p.sequencial_romaneio from dorvel_ven.pedido p, dorvel_ven.item_pedido i, "
        "dorvel_ven.item_pedido_lote ipl where i.sequencial_pedido = p.sequencial_pedido "
        "and ipl.sequencial_item_pedido = i.sequencial_item_pedido and p.codigo_empresa = 1 "
        "group by p.sequencial_romaneio order by count(*) desc, 1");
    q.open();
    return q.field(0).toInt();
}

inline R203Escolha choiceFor(const Case& c, long long manifest) {
    R203Escolha e;
    e.codigoEmpresa = 1;
    if (c.manifest) {
        e.textoRomaneio = QString::number(manifest);
        e.romaneio = double(manifest);
    } else {
        e.textoRomaneio = "0";
        e.dataInicial = platform::toDayCount(c.from);
        e.dataFinal = platform::toDayCount(c.to);
    }
    return e;
}

// What one case measured on one engine, in seconds.
struct Figures {
    long rows = 0;
    int pages = 0;
    double query = 0;   // opening the report query and fetching its rows as the layout asks for them
    double layout = 0;  // laying the pages out, fetching excluded
    double pdf = 0;
    double total = 0;
    double layer = 0;  // the report query alone read to its end through the query layer,
    double bare = 0;   // and the same statement read bare through the engine's C library
};

// One R203 run from its start to the PDF on the connection "Data_Base".
// The query, report and rows stay for what the caller measures next.
struct TimedReport {
    platform::db::Query query{"Data_Base"};
    std::unique_ptr<platform::report::Report> report = CriaRelatorioR203();
    report_data::QueryPipeline rows{query};
    std::shared_ptr<const platform::report::Document> document;
    Figures figures;

    TimedReport(const R203Escolha& choice, const QString& pdf) {
        const auto started = Clock::now();
        query.setLines(R203QueryLines());
        R203Filtros filtros;
        PreparaRelatorioR203(query, choice, filtros);
        const double opened = seconds(started);
        platform::report::TimedPipeline timed(rows);
        document = platform::report::generate(*report, timed);
        const double laidOut = seconds(started);
        platform::report::writePdf(*document, pdf);
        figures.total = seconds(started);
        figures.pages = document->pageCount();
        figures.query = opened + timed.fetchSeconds();
        figures.layout = laidOut - figures.query;
        figures.pdf = figures.total - laidOut;
    }
};

// The report query read to its end through the query layer and by bareRead
// (seconds), taking turns kRounds times, the fastest of each kept: a machine
// shared with other work slows single reads at random.
constexpr int kRounds = 3;
inline void compareWithBare(platform::db::Query& query, Figures& figures, const std::function<double()>& bareRead) {
    figures.layer = figures.bare = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        const auto started = Clock::now();
        long count = 0;
        query.first();
        for (; !query.eof(); query.next(), ++count)
            for (int f = 0; f < query.fieldCount(); ++f) query.field(f);
        figures.layer = std::min(figures.layer, seconds(started));
        figures.rows = count;
        figures.bare = std::min(figures.bare, bareRead());
    }
}

struct TableRow {
    std::string caseName, engine;
    Figures figures;
};

inline void printTable(const std::vector<TableRow>& table) {
    std::printf("\n%-9s %-9s %7s %6s %8s %8s %8s %8s   %8s %8s %7s\n", "case", "engine", "rows", "pages", "query",
                "layout", "pdf", "total", "layer", "bare", "ratio");
    for (const TableRow& row : table) {
        const Figures& f = row.figures;
        std::printf("%-9s %-9s %7ld %6d %8.3f %8.3f %8.3f %8.3f   %8.3f %8.3f %6.2fx\n", row.caseName.c_str(),
                    row.engine.c_str(), f.rows, f.pages, f.query, f.layout, f.pdf, f.total, f.layer, f.bare,
                    f.layer / f.bare);
    }
    std::printf(
        "(seconds; query = open + rows fetched during layout; layer/bare: the report query alone through "
        "the query layer vs bare sqlite3 / libpq, fastest of %d each)\n",
        kRounds);
}

}  // namespace r203bench
