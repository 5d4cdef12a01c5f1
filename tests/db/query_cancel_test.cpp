// A query's progress on the embedded engine: asked while the engine computes
// rows and while they are read, and a "true" from it stops the statement
// where it stands, leaving the session usable.
#include "test_database.h"

#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace platform::db;
using testsupport::HostConnection;
using testsupport::TestDatabase;

namespace {

// Counts to `to` in the engine: long work before the only row comes.
std::string countingTo(long to) {
    return "with recursive c(x) as (select 1 union all select x + 1 from c where x < " + std::to_string(to) +
           ") select count(*) n from c";
}

class QueryCancel : public ::testing::Test {
protected:
    TestDatabase db;
    HostConnection host{db, "Data_Base"};
};

TEST_F(QueryCancel, AnsweringTrueStopsTheRunningStatementAtOnceAndTheSessionGoesOn) {
    Query slow;
    // A billion steps: were it not stopped, the test would not end.
    slow.setText(countingTo(1000000000));
    int asked = 0;
    long rowsWhenAsked = -1;
    slow.setProgress([&](long rows) {
        rowsWhenAsked = rows;
        return ++asked == 3;
    });
    EXPECT_THROW(slow.open(), QueryCancelled);
    EXPECT_EQ(asked, 3) << "the statement stops at the first true";
    EXPECT_EQ(rowsWhenAsked, 0);
    EXPECT_FALSE(slow.isOpen());

    // The same session runs the next statement, and one whose progress
    // always says false runs to its end with its right result.
    Query counted;
    counted.setText(countingTo(200000));
    int countedAsks = 0;
    counted.setProgress([&](long) { return ++countedAsks < 0; });
    counted.open();
    EXPECT_EQ(counted.field("n").toInt(), 200000);
    EXPECT_GT(countedAsks, 0) << "asked while the engine counted";
}

TEST_F(QueryCancel, RowsReadAreReportedAndACancelWhileReadingClosesTheQuery) {
    Query rows;
    rows.setText(
        "with recursive c(x) as (select 1 union all select x + 1 from c where x < 1000000) "
        "select x from c");
    long lastReported = 0;
    rows.setProgress([&](long read) {
        EXPECT_GE(read, lastReported) << "rows read only grow";
        lastReported = read;
        return read >= 50000;
    });
    rows.open();
    long seen = 0;
    EXPECT_THROW(
        {
            for (; !rows.eof(); rows.next()) ++seen;
        },
        QueryCancelled);
    EXPECT_GE(lastReported, 50000);
    EXPECT_LT(seen, 60000) << "reading stopped soon after the progress said true";
    EXPECT_FALSE(rows.isOpen());

    // Without progress nothing is asked and nothing stops.
    rows.setProgress({});
    rows.setText(countingTo(100000));
    rows.open();
    EXPECT_EQ(rows.field("n").toInt(), 100000);
}

// A large sort (a year of lots) is sorted with a helper thread on the
// embedded engine; a true from the progress while it sorts still stops the
// statement at once, and the session goes on.
TEST_F(QueryCancel, ALargeSortStopsWhileItSortsAndTheSessionGoesOn) {
    if (db.engine() == testsupport::Engine::Embedded) {
        Query threads;
        threads.setText("PRAGMA threads");
        threads.open();
        EXPECT_EQ(threads.field(0).toInt(), 1) << "large sorts have one helper thread";
    }
    Query sorted;
    // Two million rows in an order unlike the one they are made in: no row
    // comes before all are sorted.
    sorted.setText(
        "with recursive c(x) as (select 1 union all select x + 1 from c where x < 2000000) "
        "select x, mod(x * 997, 2000003) k from c order by k");
    int asked = 0;
    sorted.setProgress([&](long rows) {
        EXPECT_EQ(rows, 0) << "no row before the sort ends";
        return ++asked == 3;
    });
    EXPECT_THROW(sorted.open(), QueryCancelled);
    EXPECT_EQ(asked, 3);
    EXPECT_FALSE(sorted.isOpen());

    sorted.setProgress({});
    sorted.setText(
        "select count(*) n from (with recursive c(x) as (select 1 union all select x + 1 from c where x < 300000) "
        "select x, mod(x * 997, 300007) k from c order by k) s");
    sorted.open();
    EXPECT_EQ(sorted.field("n").toInt(), 300000);
}

}  // namespace
