// The R203 rows on both engines from the same demo data, every column in
// order, for periods and for single manifests on several seeds.
#include "server_fixture.h"

#include "platform/core/day_count.h"
#include "platform/db/query.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <QDate>
#include <gtest/gtest.h>

#include <cmath>

using namespace platform::db;
using testsupport::DemoOnBothEngines;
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

// Weights are sums of doubles; the engines may add them in another order.
bool sameValue(const Value& a, const Value& b) {
    if (a.kind() == ValueKind::Float && b.kind() == ValueKind::Float)
        return std::fabs(a.toDouble() - b.toDouble()) <= 1e-9 * std::max(1.0, std::fabs(a.toDouble()));
    return a == b;
}

void expectSameRows(const Rows& server, const Rows& embedded, const std::string& what) {
    ASSERT_EQ(server.size(), embedded.size()) << what;
    for (std::size_t r = 0; r < server.size(); ++r) {
        ASSERT_EQ(server[r].size(), embedded[r].size()) << what << " row " << r;
        for (std::size_t c = 0; c < server[r].size(); ++c)
            EXPECT_TRUE(sameValue(server[r][c], embedded[r][c]))
                << what << " row " << r << " column " << c << ": server '" << server[r][c].toString()
                << "' embedded '" << embedded[r][c].toString() << "'";
    }
}

class R203OnBothEngines : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(R203OnBothEngines, PeriodAndManifestRowsAreIdentical) {
    const PgServer* cluster = PgServer::find();
    if (!cluster) GTEST_SKIP() << "needs the tests' PostgreSQL cluster; ctest starts it";
    DemoOnBothEngines demo(*cluster, 3000, GetParam());
    std::size_t printed = 0;
    for (const int company : {1, 2, 3}) {
        auto server = demo.connect("PG_R203", demo.serverLogin(), company);
        auto embedded = demo.connect("EMB_R203", demo.embeddedLogin(), company);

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
    }
    EXPECT_GT(printed, 50u) << "the comparison needs rows to compare";
}

INSTANTIATE_TEST_SUITE_P(Seeds, R203OnBothEngines, ::testing::Values(1, 20260315));

}  // namespace
