// The R203 rows on both engines from the same demo data, every column in
// order, for periods and for single manifests on several seeds; periods that
// end on a day with billings (some written at midnight with their time);
// the window's manifest search as the search dialog sends it, searching the
// manifest number as text, over a period that ends on a day with departures
// at midnight.
#include "server_fixture.h"

#include "forms/search/pesquisa_global5.h"
#include "platform/core/day_count.h"
#include "platform/db/query.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <gtest/gtest.h>
#include <QDate>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

using namespace platform::db;
using testsupport::DemoOnBothEngines;
using testsupport::expectSameRows;
using testsupport::PgServer;
using testsupport::Rows;

namespace {

Rows r203Rows(const std::string& alias, const R203Escolha& escolha) {
    Query query(alias);
    query.setLines(R203QueryLines());
    R203Filtros filtros;
    try {
        PreparaRelatorioR203(query, escolha, filtros);
    } catch (const R203Aviso&) {
        return {};  // nothing to print
    }
    return testsupport::readAll(query);
}

// The demo data of each seed and size on both engines, built once for the
// tests that use it.
class R203OnBothEngines : public ::testing::TestWithParam<std::uint64_t> {
protected:
    static void TearDownTestSuite() { demos_.clear(); }
    DemoOnBothEngines& demo(std::int64_t lots = 3000) {
        const PgServer* cluster = PgServer::find();
        if (!cluster) throw std::logic_error("the test skips without the cluster");
        auto& demo = demos_[{GetParam(), lots}];
        if (!demo) demo = std::make_unique<DemoOnBothEngines>(*cluster, lots, GetParam());
        return *demo;
    }
    void SetUp() override {
        if (!PgServer::find()) GTEST_SKIP() << "needs the tests' PostgreSQL cluster; ctest starts it";
    }
    // Runs compare for companies 1 to 3, each with a connection of the
    // module's kind on each engine: "PG_R203" and "EMB_R203".
    void forEachCompany(DemoOnBothEngines& demo, const std::function<void(int)>& compare) {
        for (const int company : {1, 2, 3}) {
            auto server = demo.connect("PG_R203", demo.serverLogin(), company);
            auto embedded = demo.connect("EMB_R203", demo.embeddedLogin(), company);
            compare(company);
        }
    }
    static std::map<std::pair<std::uint64_t, std::int64_t>, std::unique_ptr<DemoOnBothEngines>> demos_;
};
std::map<std::pair<std::uint64_t, std::int64_t>, std::unique_ptr<DemoOnBothEngines>> R203OnBothEngines::demos_;

TEST_P(R203OnBothEngines, PeriodAndManifestRowsAreIdentical) {
    DemoOnBothEngines& demo = this->demo();
    std::size_t printed = 0;
    forEachCompany(demo, [&](int company) {
        R203Escolha period;
        period.codigoEmpresa = company;
        period.textoRomaneio = "0";
        period.dataInicial = platform::toDayCount(QDate(2026, 2, 1));
        period.dataFinal = platform::toDayCount(QDate(2026, 4, 30));
        const Rows embeddedPeriod = r203Rows("EMB_R203", period);
        printed += embeddedPeriod.size();
        expectSameRows(r203Rows("PG_R203", period), embeddedPeriod, "period, company " + std::to_string(company));

        // The first, a middle and the last manifest the period printed.
        for (const std::size_t at : {std::size_t(0), embeddedPeriod.size() / 2, embeddedPeriod.size() - 1}) {
            if (embeddedPeriod.empty()) break;
            R203Escolha manifest = period;
            manifest.romaneio = embeddedPeriod[at][0].toDouble();
            manifest.textoRomaneio = QString::number(manifest.romaneio);
            const Rows embeddedManifest = r203Rows("EMB_R203", manifest);
            EXPECT_FALSE(embeddedManifest.empty());
            expectSameRows(r203Rows("PG_R203", manifest), embeddedManifest,
                           "manifest " + manifest.textoRomaneio.toStdString());
        }
    });
    EXPECT_GT(printed, 50u) << "the comparison needs rows to compare";
}

// Sites keep reports off the primary on a hot standby: there the module's
// session writes nothing (the standby would refuse it) and R203 reads the
// same rows.
TEST_P(R203OnBothEngines, PeriodRowsOnAHotStandbyAreIdentical) {
    DemoOnBothEngines& demo = this->demo();
    PgServer::find()->awaitStandby();
    std::size_t printed = 0;
    for (const int company : {1, 2, 3}) {
        auto standby = demo.connect("PG_R203_STANDBY", demo.standbyLogin(), company);
        auto embedded = demo.connect("EMB_R203", demo.embeddedLogin(), company);
        Query recovery("PG_R203_STANDBY");
        recovery.setText("select case when pg_is_in_recovery() then 1 else 0 end standby from dual");
        recovery.open();
        ASSERT_EQ(recovery.field("standby").toInt(), 1) << "the standby's address reaches the primary";
        R203Escolha period;
        period.codigoEmpresa = company;
        period.textoRomaneio = "0";
        period.dataInicial = platform::toDayCount(QDate(2026, 1, 1));
        period.dataFinal = platform::toDayCount(QDate(2026, 12, 31));
        const Rows embeddedPeriod = r203Rows("EMB_R203", period);
        printed += embeddedPeriod.size();
        expectSameRows(r203Rows("PG_R203_STANDBY", period), embeddedPeriod,
                       "standby, company " + std::to_string(company));
    }
    EXPECT_GT(printed, 50u) << "the comparison needs rows to compare";
}

// The days of a company's billings or departures, oldest first, as the
// embedded engine lists them.
std::vector<double> days(const std::string& alias, const std::string& sql, int company) {
    Query query(alias);
    query.setText(sql);
    query.bind("empresa", double(company));
    std::vector<double> out;
    for (query.open(); !query.eof(); query.next()) out.push_back(query.field(0).toDateTime().days);
    return out;
}

TEST_P(R203OnBothEngines, PeriodsEndingOnABillingDayAreIdentical) {
    DemoOnBothEngines& demo = this->demo();
    std::size_t lastDayManifests = 0;
    forEachCompany(demo, [&](int company) {
        for (const double last : days("EMB_R203",
                                      "select distinct trunc(p.data_faturamento) from dorvel_ven.pedido p where "
                                      "p.codigo_empresa = :empresa and p.sequencial_romaneio is not null order by 1",
                                      company)) {
            R203Escolha period;
            period.codigoEmpresa = company;
            period.textoRomaneio = "0";
            period.dataInicial = platform::toDayCount(QDate(2026, 1, 1));
            period.dataFinal = last;
            const Rows embeddedRows = r203Rows("EMB_R203", period);
            expectSameRows(r203Rows("PG_R203", period), embeddedRows,
                           "period to " + platform::toIsoText(last) + ", company " + std::to_string(company));
            // The manifests billed on the last day are in the period.
            Query billed("EMB_R203");
            billed.setText(
                "select distinct p.sequencial_romaneio from dorvel_ven.pedido p where p.codigo_empresa = "
                ":empresa and trunc(p.data_faturamento) = :dia");
            billed.bind("empresa", double(company));
            billed.bind("dia", platform::db::DateTime{last});
            for (billed.open(); !billed.eof(); billed.next(), ++lastDayManifests) {
                const Value manifest = billed.field(0);
                EXPECT_TRUE(std::any_of(embeddedRows.begin(), embeddedRows.end(),
                                        [&](const auto& row) { return row[0] == manifest; }))
                    << "manifest " << manifest.toString() << " billed on " << platform::toIsoText(last);
            }
        }
    });
    EXPECT_GT(lastDayManifests, 2u);
}

// The search dialog's WHERE line over the window's manifest search.
Rows searched(const std::string& alias, const std::string& search, const std::string& where) {
    Query query(alias);
    query.setLines({"SELECT * FROM (", search, ")", "/* Clausula WHERE */", where, "/* Clausula ORDER BY */"});
    query.open();
    return testsupport::readAll(query);
}

TEST_P(R203OnBothEngines, ManifestSearchesFindTheSameManifests) {
    // Enough manifests that some are open in every company.
    DemoOnBothEngines& demo = this->demo(30000);
    std::size_t found = 0;
    forEachCompany(demo, [&](int company) {
        // The period ends on the last day with a departure at midnight.
        const std::vector<double> midnights =
            days("EMB_R203",
                 "select distinct r.data_saida from dorvel_ven.romaneio r where r.codigo_empresa = :empresa and "
                 "r.data_saida = trunc(r.data_saida) order by 1",
                 company);
        const double last = midnights.empty() ? platform::toDayCount(QDate(2026, 6, 30)) : midnights.back();
        const std::string search = R203ManifestSearchSql(
            std::to_string(company), "01/01/2026",
            platform::dateFromDayCount(last).toString(QStringLiteral("dd/MM/yyyy")).toStdString());
        const Rows all = searched("EMB_R203", search, "");
        expectSameRows(searched("PG_R203", search, ""), all, "search, company " + std::to_string(company));
        const std::string some = all.empty() ? "1001" : all.front()[0].toString();
        struct Where {
            const char* column;
            const char* operador;
            std::string text;
        };
        for (const Where& w :
             {Where{"Upper(\"Romaneio\")", "Iniciado", "10"}, Where{"Lower(\"Romaneio\")", "Finalizado", "0"},
              Where{"\"Romaneio\"", "Contendo", "00"}, Where{"\"Romaneio\"", "=", some},
              Where{"Upper(\"Data\")", "Contendo", "/0"}, Where{"\"Data\"", ">=", "01/03/2026"}}) {
            const std::string where =
                "WHERE " + std::string(w.column) + " " + TF_PesquisaGlobal5::Predicado(w.operador, w.text);
            const Rows embeddedRows = searched("EMB_R203", search, where);
            expectSameRows(searched("PG_R203", search, where), embeddedRows, where);
            found += embeddedRows.size();
        }
    });
    EXPECT_GT(found, 5u) << "the searches must find manifests to compare";
}

INSTANTIATE_TEST_SUITE_P(Seeds, R203OnBothEngines, ::testing::Values(1, 20260315));

}  // namespace
