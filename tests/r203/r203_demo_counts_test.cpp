// The demo data as the report reads it, on the engine the test runs on:
// over the whole billing half-year the module's R203 query counts every
// shipped box of each company once, and a single manifest prints its rows.
#include "demo_database.h"

#include "platform/core/day_count.h"
#include "platform/db/query.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <gtest/gtest.h>
#include <QDate>

using platform::db::Query;

namespace {

// What a run of the report is judged by: its rows, the sum of their boxes and the manifest of its
// first row.
struct ReportTotals {
    std::int64_t rows = 0, boxes = 0;
    double firstManifest = 0;
};

// Runs the report's query as the module does and adds up its rows. PreparaRelatorioR203 must leave
// the query open on its first record, and the manifest is read before the loop, which leaves the
// query past the last one.
ReportTotals runReport(const std::string& alias, const R203Escolha& escolha) {
    Query query(alias);
    query.setLines(R203QueryLines());
    R203Filtros filtros;
    PreparaRelatorioR203(query, escolha, filtros);
    ReportTotals totals;
    totals.firstManifest = query.field("sequencial_romaneio").toDouble();
    for (; !query.eof(); query.next()) {
        ++totals.rows;
        totals.boxes += query.field("quantidade_caixa").toInt();
    }
    return totals;
}

// Counts lots with a statement that shares nothing with the report's own. A lot is one box, and it
// counts as shipped when its order has a manifest. There is no filter on dates, so the result
// matches the report just when the period covers the company's billings.
std::int64_t shippedBoxes(const std::string& alias, int company) {
    Query query(alias);
    query.setText(
        "SELECT count(*) FROM dorvel_pcp.lote_entrada l, dorvel_ven.item_pedido_lote ipl, "
        "dorvel_ven.item_pedido i, dorvel_ven.pedido p "
        "WHERE ipl.id_item_pedido_lote = l.id_item_pedido_lote "
        "AND i.sequencial_item_pedido = ipl.sequencial_item_pedido "
        "AND p.sequencial_pedido = i.sequencial_pedido AND p.sequencial_romaneio IS NOT NULL "
        "AND p.codigo_empresa = :empresa");
    query.bind("empresa", company);
    query.open();
    return query.field(0).toInt();
}

}  // namespace

TEST(R203OverTheDemo, CountsEveryShippedBoxOfEachCompanyOnce) {
    // The database is declared before the connection and so outlives it. Queries find the
    // connection by the alias R203_DEMO.
    const testsupport::DemoDatabase demo(6000, 7);
    const auto connection = demo.connect("R203_DEMO");
    for (int company = 1; company <= 5; ++company) {
        R203Escolha period;
        period.codigoEmpresa = company;
        // "0" in the manifest text chooses no single manifest, so the dates decide.
        period.textoRomaneio = "0";
        // Every billing of the demo falls inside the year.
        period.dataInicial = platform::toDayCount(QDate(2026, 1, 1));
        period.dataFinal = platform::toDayCount(QDate(2026, 12, 31));
        const ReportTotals year = runReport("R203_DEMO", period);
        // Without this check, a company with nothing to report would pass the comparison below as
        // 0 = 0.
        EXPECT_GT(year.rows, 0) << "company " << company;
        EXPECT_EQ(year.boxes, shippedBoxes("R203_DEMO", company)) << "company " << company;

        // The copy keeps the company and the dates. The manifest is set both as a number and as
        // its text, since the choice holds the two separately.
        R203Escolha manifest = period;
        manifest.romaneio = year.firstManifest;
        manifest.textoRomaneio = QString::number(year.firstManifest);
        const ReportTotals one = runReport("R203_DEMO", manifest);
        EXPECT_GT(one.rows, 0) << "company " << company;
        // The rows must belong to the manifest asked for, not just be present.
        EXPECT_EQ(one.firstManifest, year.firstManifest) << "company " << company;
    }
}
