/*
 * Checks that translated ORDER BY clauses sort nulls as if larger than any value, first by
 * comparing the translated text, then by running it on an in-memory SQLite database. SQLite by
 * itself treats nulls as smallest, so ascending items need NULLS LAST and descending ones NULLS
 * FIRST. Both parts use the same translate helper with an empty configuration.
 */
#include "platform/db/dialect/oracle_to_sqlite.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using platform::db::dialect::OracleToSqlite;

namespace {
std::string translate(const std::string& sql) { return OracleToSqlite({}).translate(sql); }
}  // namespace

struct NullsCase {
    const char* oracle;
    const char* sqlite;
};

class NullOrdering : public ::testing::TestWithParam<NullsCase> {};

TEST_P(NullOrdering, FollowsTheServer) { EXPECT_EQ(translate(GetParam().oracle), GetParam().sqlite); }

// The whole text is compared, so spacing and letter case must survive. An explicit nulls first
// stays as written, the suffix goes before limit, and an order by inside a comment or literal is
// left alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, NullOrdering,
    ::testing::Values(NullsCase{"select a from t order by a", "select a from t order by a NULLS LAST"},
                      NullsCase{"select a from t order by a desc, b asc, c",
                                "select a from t order by a desc NULLS FIRST, b asc NULLS LAST, c NULLS LAST"},
                      NullsCase{"select a from t order by a nulls first", "select a from t order by a nulls first"},
                      NullsCase{"select a from t order by 1 limit 3", "select a from t order by 1 NULLS LAST limit 3"},
                      NullsCase{"select * from (select a from t order by a) x order by \"a\"\n",
                                "select * from (select a from t order by a NULLS LAST) x order by \"a\" NULLS LAST\n"},
                      NullsCase{"select max(a) over (partition by b order by c) m from t",
                                "select max(a) over (partition by b order by c NULLS LAST) m from t"},
                      NullsCase{"select a from t /* order by a */", "select a from t /* order by a */"},
                      NullsCase{"select 'order by a' from t", "select 'order by a' from t"}));

TEST(NullOrderingOnTheEngine, NullsComeLastAscendingAndFirstDescending) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    // The insertion order 2, null, 1 matches neither expected result, so an ignored sort would
    // show.
    sqlite3_exec(db, "create table t(a integer); insert into t values (2), (null), (1);", nullptr, nullptr, nullptr);
    // Joins the first column of all rows into one string with N for null.
    auto firstAndLast = [&](const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, translate(sql).c_str(), -1, &stmt, nullptr);
        std::string order;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            order += sqlite3_column_type(stmt, 0) == SQLITE_NULL ? "N" : std::to_string(sqlite3_column_int(stmt, 0));
        sqlite3_finalize(stmt);
        return order;
    };
    EXPECT_EQ(firstAndLast("select a from t order by a"), "12N");
    EXPECT_EQ(firstAndLast("select a from t order by a desc"), "N21");
    sqlite3_close(db);
}
