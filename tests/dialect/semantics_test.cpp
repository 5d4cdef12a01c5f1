// The server's meaning of Oracle SQL on the embedded engine: each expression
// runs through the adapter and gives what the server gives, or fails as it
// fails. Row t holds a date-time d (05/12/2026 08:30:00), a date dd
// (05/12/2026) and a text column s that holds '05/12/2026' as text; the
// server's clock reads 15/12/2026 10:17:23.
#include "module_config.h"
#include "test_database.h"

#include "platform/db/dialect/oracle_to_sqlite.h"

#include <gtest/gtest.h>

using namespace dialect_test;
using platform::db::dialect::OracleToSqlite;

namespace {

constexpr int T = SQLITE_TEXT, I = SQLITE_INTEGER, F = SQLITE_FLOAT, N = SQLITE_NULL;

void fixedSysdate(sqlite3_context* ctx, int, sqlite3_value**)
{
    sqlite3_result_text(ctx, "2026-12-15 10:17:23", -1, SQLITE_STATIC);
}

class Semantics : public ::testing::Test {
public:
    void SetUp() override
    {
        sqlite3_create_function_v2(db.handle(), "ora_sysdate", 0, SQLITE_UTF8, nullptr, fixedSysdate, nullptr, nullptr,
                                   nullptr);
        db.run("CREATE TABLE t (d DATETIME, dd DATE, s TEXT);"
               "INSERT INTO t VALUES ('2026-12-05 08:30:00', '2026-12-05', '05/12/2026')");
    }

    // The value of an Oracle expression over row t, through the adapter.
    Cell value(const std::string& expression)
    {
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

void expectAll(Semantics& test, std::initializer_list<Case> cases)
{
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

TEST_F(Semantics, DivisionIsRealDivision)
{
    expectAll(*this, {
        {"7/2", {F, "3.5"}},
        {"6/2", {I, "3"}},
        {"-7/2", {F, "-3.5"}},
        {"1/4 + 1/4", {F, "0.5"}},
        {"7/2*2", {F, "7.0"}},
        {"2*7/4", {F, "3.5"}},
        {"100/8/5", {F, "2.5"}},
        {"1 + 9/2 - 1", {F, "4.5"}},
        {"(1 + 2)/2", {F, "1.5"}},
        {"10 - 4 - 3", {I, "3"}},
        {"2 * 3 + 4 * 5", {I, "26"}},
        {"- 2 - -3", {I, "1"}},
        {"'7' / 2", {F, "3.5"}},
        {"nvl(null, 5)/2", {F, "2.5"}},
        {"null/2", {N, ""}},
    });
}

TEST_F(Semantics, DatePlusOrMinusANumberIsDateArithmeticInDays)
{
    expectAll(*this, {
        {"sysdate - 30", {T, "2026-11-15 10:17:23"}},
        {"trunc(sysdate) + 1", {T, "2026-12-16"}},
        {"trunc(sysdate) - 31", {T, "2026-11-14"}},
        {"1 + trunc(sysdate)", {T, "2026-12-16"}},
        {"d + 1", {T, "2026-12-06 08:30:00"}},
        {"dd + 1/24", {T, "2026-12-05 01:00:00"}},
        {"d + 0.5", {T, "2026-12-05 20:30:00"}},
        {"dd - 365", {T, "2025-12-05"}},
        {"sysdate - d", {F, "10.0745717592593"}},
        {"trunc(sysdate) - dd", {I, "10"}},
        {"d - trunc(d)", {F, "0.354166666666667"}},
        {"to_char(trunc(sysdate) - 1, 'dd/mm/yyyy')", {T, "14/12/2026"}},
        {"case when dd + 1 > dd then 1 else 0 end", {I, "1"}},
    });
}

TEST_F(Semantics, TheEmptyTextIsNull)
{
    expectAll(*this, {
        {"case when '' is null then 1 else 0 end", {I, "1"}},
        {"nvl('', 'x')", {T, "x"}},
        {"'' || 'a'", {T, "a"}},
        {"length('')", {N, ""}},
        {"decode('', null, 'null', 'not null')", {T, "null"}},
        {"'it''s'", {T, "it's"}},
    });
}

TEST_F(Semantics, SubstrCountsFromTheFirstCharacter)
{
    expectAll(*this, {
        {"substr('abcdef', 0, 3)", {T, "abc"}},
        {"substr('abcdef', 1, 3)", {T, "abc"}},
        {"substr('abcdef', 3)", {T, "cdef"}},
        {"substr('abcdef', -2)", {T, "ef"}},
        {"substr('abcdef', -3, 2)", {T, "de"}},
        {"substr('abcdef', 2.9, 1.9)", {T, "b"}},
        {"substr('abc', 5)", {N, ""}},
        {"substr('abc', 1, 0)", {N, ""}},
        {"substr('abc', -5)", {N, ""}},
        {"substr('Ação', 2, 2)", {T, "çã"}},
        {"substr(12345, 2, 2)", {T, "23"}},
        {"substr(dd, 0, 5)", {T, "05/12"}},
    });
}

TEST_F(Semantics, TextFunctionsSeeADateAsTheSessionWritesIt)
{
    expectAll(*this, {
        {"upper(dd)", {T, "05/12/2026"}},
        {"lower(d)", {T, "05/12/2026 08:30:00"}},
        {"d || ''", {T, "05/12/2026 08:30:00"}},
        {"'Saída: ' || dd", {T, "Saída: 05/12/2026"}},
        {"case when upper(dd) like '05/12%' then 1 else 0 end", {I, "1"}},
        {"case when d like '%08:30%' then 1 else 0 end", {I, "1"}},
        {"case when dd like '2026%' then 1 else 0 end", {I, "0"}},
    });
}

TEST_F(Semantics, ASessionDateLiteralIsADateOnlyWhereItMeetsADate)
{
    expectAll(*this, {
        {"case when dd = '05/12/2026' then 1 else 0 end", {I, "1"}},
        {"case when dd = '5/12/2026' then 1 else 0 end", {I, "1"}},
        {"case when '5/12/2026' = dd then 1 else 0 end", {I, "1"}},
        {"case when d between '01/12/2026' and '31/12/2026' then 1 else 0 end", {I, "1"}},
        {"case when d not between '1/1/2027' and '31/1/2027' then 1 else 0 end", {I, "1"}},
        {"case when trunc(d) in ('04/12/2026', '5/12/2026') then 1 else 0 end", {I, "1"}},
        {"case when d > '05/12/2026' then 1 else 0 end", {I, "1"}},
        {"case when dd + 1 = '06/12/2026' then 1 else 0 end", {I, "1"}},
        // Text meets text: compared as written.
        {"case when s = '05/12/2026' then 1 else 0 end", {I, "1"}},
        {"case when s = '5/12/2026' then 1 else 0 end", {I, "0"}},
        {"'05/12/2026' || 'x'", {T, "05/12/2026x"}},
        {"to_char(d, 'dd/mm/yyyy')", {T, "05/12/2026"}},
        {"case when dd = '31/02/2026' then 1 else 0 end", {I, "0"}},
    });
}

TEST_F(Semantics, WhatTheServerRefusesFails)
{
    for (const char* oracle : {"1/0", "7/(2 - 2)", "d + d", "1 - d", "d / 2", "'abc' + 1", "substr('abc', 'x')"})
        EXPECT_THROW(value(oracle), std::runtime_error) << oracle;
}
