/*
 * Runs the query of report r203 on an in-memory SQLite database filled by a fixture and checks the
 * rows it returns. The text passes through fixed steps: unwanted clauses are switched off, named
 * parameters are replaced, the Oracle text is translated, and the values are bound by position.
 * Several tests run a hand-written SQLite query over the same data and expect equal rows, so a
 * translation that changes the meaning shows up as a difference. Literal row counts and cells are
 * checked as well, since two queries could agree and both be wrong.
 */
#include "module_config.h"
#include "platform/db/dialect/oracle_to_sqlite.h"
#include "query_layer.h"
#include "report_fixture.h"
#include "reports/r203/r203_query.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using namespace dialect_test;
using platform::db::dialect::OracleToSqlite;

namespace {

// The report's query exactly as the module holds it, lines ending in CR LF.
std::string reportQueryText() {
    std::string text;
    // The last line gets its line end too, so the number of LF characters equals the number of
    // lines, which the shape test counts.
    for (const std::string& line : R203QueryLines()) text += line + "\r\n";
    return text;
}

// The report query as the run sends it: the clauses not wanted switched off,
// parameters replaced, then translated; values bound by name.
Rows runReportQuery(TestDatabase& db, bool romaneio, bool periodo, const std::map<std::string, Param>& values) {
    std::string sql = reportQueryText();
    if (!romaneio) sql = switchClauseOff(sql, "ROMANEIO");
    if (!periodo) sql = switchClauseOff(sql, "PERIODO");
    const EngineText engine = replaceParameters(sql);
    std::vector<Param> params;
    // TestDatabase::run binds params[0] to ?1, params[1] to ?2 and so on, so params must follow
    // engine.names and not the order of the map. With both clauses on, the company is the fourth
    // value bound. Extra entries in the map do no harm; a missing one stops the test instead of
    // being bound as NULL.
    for (const std::string& name : engine.names) {
        const auto it = values.find(name);
        if (it == values.end()) throw std::runtime_error("no value for parameter " + name);
        params.push_back(it->second);
    }
    const OracleToSqlite tr(moduleConfig());
    return db.run(tr.translate(engine.sql), params);
}

// The same report through a query written for SQLite by hand. The company is ?1, and each filter
// takes its numbers from the size of params right after its values are pushed: with both filters
// on, the manifest is ?2 and the dates ?3 and ?4; with the period alone, the dates are ?2 and ?3.
// Pushing after building the text would shift the numbers.
Rows runHandWritten(TestDatabase& db, bool romaneio, bool periodo, const std::map<std::string, Param>& values) {
    std::string filters;
    std::vector<Param> params{values.at("codigo_empresa")};
    if (romaneio) {
        params.push_back(values.at("romaneio"));
        filters += " and ro.sequencial_romaneio = ?" + std::to_string(params.size());
    }
    if (periodo) {
        params.push_back(values.at("data_inicial"));
        params.push_back(values.at("data_final"));
        filters += " and date(p.data_faturamento) between date(?" + std::to_string(params.size() - 1) + ") and date(?" +
                   std::to_string(params.size()) + ")";
    }
    return db.run(handWrittenReportQuery(filters), params);
}

// googletest builds a new object for each test, so each one starts with its own database, loaded
// again by SetUp.
class ReportQuery : public ::testing::Test {
protected:
    void SetUp() override { db.run(reportFixtureSql()); }

    // Company and manifest bound as floating-point numbers, dates as ISO
    // texts, as the query layer binds them.
    std::map<std::string, Param> values(double romaneio, std::string from = "2026-12-01",
                                        std::string to = "2026-12-31") {
        return {{"codigo_empresa", 1.0}, {"romaneio", romaneio}, {"data_inicial", from}, {"data_final", to}};
    }

    // Rows are compared in order and cell by cell, storage class included. The expected count is
    // given separately because two empty results would also be equal.
    void expectSameRows(bool romaneio, bool periodo, const std::map<std::string, Param>& v, std::size_t expectedCount) {
        const Rows translated = runReportQuery(db, romaneio, periodo, v);
        const Rows byHand = runHandWritten(db, romaneio, periodo, v);
        EXPECT_EQ(translated.size(), expectedCount) << describe(translated);
        EXPECT_EQ(translated, byHand) << "translated:\n" << describe(translated) << "by hand:\n" << describe(byHand);
    }

    TestDatabase db;
};

// Builders for expected cells. The storage class takes part in the comparison, so integer("3") and
// text("3") are different.
Cell text(const std::string& t) { return {SQLITE_TEXT, t}; }
Cell integer(const std::string& t) { return {SQLITE_INTEGER, t}; }
Cell real(const std::string& t) { return {SQLITE_FLOAT, t}; }
Cell null() { return {}; }

}  // namespace

TEST_F(ReportQuery, TheQueryTextHasTheExpectedShape) {
    const std::string sql = reportQueryText();
    EXPECT_EQ(std::count(sql.begin(), sql.end(), '\n'), 104);
    const EngineText engine = replaceParameters(sql);
    // This is the order in which runReportQuery collects the values, each name listed once and the
    // company last.
    EXPECT_EQ(engine.names, (std::vector<std::string>{"romaneio", "data_inicial", "data_final", "codigo_empresa"}));
}

TEST_F(ReportQuery, TheTranslationCallsTheEnginesOwnFunctions) {
    const OracleToSqlite tr(moduleConfig());
    const std::string out = tr.translate(replaceParameters(reportQueryText()).sql);
    EXPECT_EQ(out.find("nvl"), std::string::npos);
    EXPECT_NE(out.find("coalesce(ri.data_producao,l.data_impressa) data_producao"), std::string::npos) << out;
    EXPECT_NE(out.find("to_char(lt.sif) sif"), std::string::npos) << out;
}

TEST_F(ReportQuery, BothClausesOnGivesTheHandWrittenRows) {
    expectSameRows(true, true, values(7001), 7);
    const Rows rows = runReportQuery(db, true, true, values(7001));
    // An empty result has to end the test here, because rows[0] is read below.
    ASSERT_FALSE(rows.empty());
    // Three boxes of one traced item: supplier SIF, reception certificate
    // type, printing date as production date; one lot without order weight.
    const Row first = {integer("7001"),    text("L-01"),  integer("1001"),    text("Picanha bovina"),
                       integer("3"),       text("1234"),  integer("100"),     integer("200"),
                       text("GTA"),        text("DOC-A"), text("2026-11-18"), text("2026-11-18"),
                       text("2026-11-28"), real("61.0"),  real("40.75"),      real("20.25")};
    // The last cells hang together: 61.0 is 40.75 plus 20.25, and the range 2026-11-18 to
    // 2026-11-28 spans all lots of the product in the manifest, not just the boxes of this row.
    EXPECT_EQ(rows[0], first);
    // A reception whose supplier does not exist: no SIF, and not left out.
    EXPECT_EQ(rows[1][5], null());
    EXPECT_EQ(rows[1][10], text("2026-11-25"));
    // An untraced lot of a reception: SIF of the lot, the reception's traced item attached.
    EXPECT_EQ(rows[2][5], text("9999"));
    EXPECT_EQ(rows[2][7], integer("200"));
}

// The values still carry the December dates, so if the period clause stayed on, the row billed in
// January would be missing and the count would not be 2.
TEST_F(ReportQuery, ManifestOnlyIgnoresThePeriod) {
    expectSameRows(true, false, values(7002), 2);
    const Rows rows = runReportQuery(db, true, false, values(7002));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1][5], text("5555"));  // billed in January, SIF of the production table item
}

TEST_F(ReportQuery, PeriodOnlyTakesEveryManifestOfTheCompanyBilledInIt) {
    // The manifest number 0 is not used as a filter here, since its clause is off. Seven of the
    // eight rows are those of manifest 7001, as the test with both clauses on shows.
    expectSameRows(false, true, values(0), 8);
    expectSameRows(false, true, values(0, "2026-12-02", "2026-12-31"), 6);  // the order of 01/12 drops out
    const Rows rows = runReportQuery(db, false, true, values(0));
    for (const Row& r : rows) EXPECT_NE(r[0], integer("7003")) << "another company's manifest";
}

TEST_F(ReportQuery, AnotherCompanysManifestGivesNoRows) {
    auto v = values(7003);
    EXPECT_TRUE(runReportQuery(db, true, false, v).empty());
    // The same manifest with its own company gives a row, which proves that the empty result above
    // comes from the company filter and not from absent data.
    v["codigo_empresa"] = 2.0;
    expectSameRows(true, false, v, 1);
}

TEST_F(ReportQuery, AnUntracedLotCountsOnceWhenItsReceptionHasTwoTracedItemsOfItsProduct) {
    // Lot 7: untraced, reception 100, product 10, in manifest 7001 (order of 01/12).
    const Rows rows = runReportQuery(db, true, false, values(7001));
    std::int64_t boxes = 0;
    int rowsOfLot7 = 0;
    for (const Row& r : rows) {
        boxes += std::stoll(r[4].text);
        // Lot 7 is recognised by its production date alone, so no other row of manifest 7001 in
        // the fixture may carry 2026-11-28.
        if (r[10] == text("2026-11-28")) {
            ++rowsOfLot7;
            EXPECT_EQ(r[4], integer("1"));
            EXPECT_EQ(r[7], integer("200")) << "the lower traced item of the reception and product";
        }
    }
    EXPECT_EQ(rowsOfLot7, 1);
    EXPECT_EQ(boxes, 9) << "manifest 7001 ships nine lots";
}

TEST_F(ReportQuery, EveryRowOfAProductInAManifestShowsOneProductionDateRange) {
    const Rows rows = runReportQuery(db, false, true, values(0));
    std::map<std::pair<std::string, std::string>, std::pair<Cell, Cell>> ranges;
    int checked = 0;
    for (const Row& r : rows) {
        const auto key = std::make_pair(r[0].text, r[2].text);
        // emplace leaves an existing entry as it is, so each later row of a manifest and product
        // is compared with the range of the first one.
        const auto [it, inserted] = ranges.emplace(key, std::make_pair(r[11], r[12]));
        if (!inserted) {
            EXPECT_EQ(it->second.first, r[11]) << key.first << "/" << key.second;
            EXPECT_EQ(it->second.second, r[12]) << key.first << "/" << key.second;
            ++checked;
        }
        // Comparing as text works because ISO dates sort in calendar order.
        EXPECT_LE(r[11].text, r[10].text);
        EXPECT_GE(r[12].text, r[10].text);
    }
    // Without a repeated manifest and product the loop would have compared no two ranges and
    // passed for nothing.
    EXPECT_GT(checked, 0);
    const auto picanha = ranges.at({"7001", "1001"});
    EXPECT_EQ(picanha.first, text("2026-11-18"));
    EXPECT_EQ(picanha.second, text("2026-11-28"));
}
