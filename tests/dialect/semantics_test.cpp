// Date arithmetic with the server's clock on the embedded engine, the clock
// held at 15/12/2026 10:17:23: each expression runs through the adapter and
// gives what the server gives. Row t holds a date-time d (05/12/2026
// 08:30:00) and a date dd (05/12/2026). What holds without the clock is in
// the table of cases that runs on both engines (tests/conformance).
#include "module_config.h"
#include "test_database.h"

#include "platform/db/dialect/oracle_to_sqlite.h"

#include <gtest/gtest.h>

using namespace dialect_test;
using platform::db::dialect::OracleToSqlite;

namespace {

constexpr int T = SQLITE_TEXT, I = SQLITE_INTEGER, F = SQLITE_FLOAT;

void fixedSysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_text(ctx, "2026-12-15 10:17:23", -1, SQLITE_STATIC);
}

class Semantics : public ::testing::Test {
public:
    void SetUp() override {
        sqlite3_create_function_v2(db.handle(), "ora_sysdate", 0, SQLITE_UTF8, nullptr, fixedSysdate, nullptr, nullptr,
                                   nullptr);
        db.run(
            "CREATE TABLE t (d DATETIME, dd DATE);"
            "INSERT INTO t VALUES ('2026-12-05 08:30:00', '2026-12-05')");
    }

    // The value of an Oracle expression over row t, through the adapter.
    Cell value(const std::string& expression) {
        const Rows rows = db.run(tr.translate("select " + expression + " from t"));
        if (rows.size() != 1 || rows[0].size() != 1) throw std::runtime_error("not one value");
        return rows[0][0];
    }

    TestDatabase db;
    const OracleToSqlite tr{moduleConfig()};
};

struct Case {
    const char* oracle;
    Cell server;
};

void expectAll(Semantics& test, std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        try {
            const Cell got = test.value(c.oracle);
            EXPECT_EQ(got, c.server) << c.oracle << " gave '" << got.text << "' of type " << got.type;
        } catch (const std::exception& e) {
            ADD_FAILURE() << c.oracle << ": " << e.what();
        }
    }
}

}  // namespace

TEST_F(Semantics, DatesAndTheClockCountInDays) {
    expectAll(*this, {
                         {"sysdate - 30", {T, "2026-11-15 10:17:23"}},
                         {"trunc(sysdate) + 1", {T, "2026-12-16"}},
                         {"trunc(sysdate) - 31", {T, "2026-11-14"}},
                         {"1 + trunc(sysdate)", {T, "2026-12-16"}},
                         {"sysdate - d", {F, "10.0745717592593"}},
                         {"trunc(sysdate) - dd", {I, "10"}},
                         {"to_char(trunc(sysdate) - 1, 'dd/mm/yyyy')", {T, "14/12/2026"}},
                         {"to_char(sysdate)", {T, "15/12/2026"}},
                         {"round(sysdate, 'HH')", {T, "2026-12-15 10:00:00"}},
                     });
}

// A chain of + and - runs left to right as one flat call: a short one, one
// just past a call's arguments, and one past 127 lists of operands, each
// step a date or number step of its own (a date kept to the second, a date
// less a date a number, a whole number an integer).
TEST_F(Semantics, LongChainsOfSumsRunLeftToRight) {
    const auto repeated = [](int times, const std::string& step) {
        std::string out;
        for (int i = 0; i < times; ++i) out += step;
        return out;
    };
    for (const int steps : {2, 63, 8002}) {
        SCOPED_TRACE(steps);
        const std::string n = std::to_string(steps);
        expectAll(*this, {
                             {("d" + repeated(steps, " + 1 - 1") + " + 0.5").c_str(), {T, "2026-12-05 20:30:00"}},
                             {("dd" + repeated(steps, " - 1/24 + 1/24") + " - 1").c_str(), {T, "2026-12-04"}},
                             {("1" + repeated(steps, " + 2 - 1")).c_str(), {I, std::to_string(1 + steps)}},
                             {("d - dd" + repeated(steps, " + 1 - 1")).c_str(), {F, "0.354166666666667"}},
                             {("0.5" + repeated(steps, " + 0.25 - 0.25")).c_str(), {F, "0.5"}},
                             {("1 + null" + repeated(steps, " + 1 - 'x'")).c_str(), {SQLITE_NULL, ""}},
                             {("d" + repeated(steps, " - 1") + " - d").c_str(), {I, "-" + n}},
                         });
        for (const std::string& refused :
             {"d" + repeated(steps, " + 1") + " + d", "1" + repeated(steps, " + 1") + " - d",
              "1" + repeated(steps, " - 1") + " + 'abc'"})
            EXPECT_THROW(value(refused), std::runtime_error) << refused.substr(0, 40);
    }
}
