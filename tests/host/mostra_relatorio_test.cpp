/*
 * Checks when MostraRelatorio puts a report window on screen. The parameterised cases shift the
 * server clock against a fixed local clock and expect either one modal window without a message,
 * or one warning without a window; the dialog is destroyed in both outcomes. The non-modal test
 * runs without a database connection, which shows that this path makes no clock comparison. The
 * last test calls RelogioServidorAceitavel directly with times written as day numbers, so the
 * tolerance itself is checked without windows or a connection.
 */
#include "test_database.h"

#include "host/mostra_relatorio.h"
#include "platform/core/clock.h"
#include "platform/db/sqlite/sqlite_session.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/scripted_messages.h"
#include "platform/ui/testing/scripted_modal.h"

#include <gtest/gtest.h>
#include <QDialog>
#include <QPointer>

using namespace platform::ui;
using testsupport::HostConnection;
using testsupport::TestDatabase;

namespace {
// The server clock runs `offset` seconds away from a fixed local clock that
// stands `localMs` milliseconds into its second.
class ClockSkew {
public:
    // Both overrides reach beyond this object, so it has to stay alive across the call under test.
    // `localMs` is captured by value, which keeps the clock function valid after the constructor
    // returns.
    ClockSkew(int offsetSeconds, int localMs) {
        platform::setLocalClock([localMs] { return QDateTime(QDate(2026, 12, 15), QTime(10, 17, 23, localMs)); });
        platform::db::sqlite::setServerClockOffset(offsetSeconds);
    }
    // Without this reset the fixed time and the offset would carry over into later tests in the
    // same process.
    ~ClockSkew() {
        platform::db::sqlite::setServerClockOffset(0);
        platform::setLocalClock({});
    }
};

struct ClockCase {
    int offsetSeconds;
    int localMs;
    bool shown;
};

class ModalReportClockCheck : public ::testing::TestWithParam<ClockCase> {
protected:
    // Qt widgets need a QApplication, so it is ensured once before the first case creates its
    // dialog.
    static void SetUpTestSuite() { Application::instance().ensureQApplication(); }
    TestDatabase db;
    // Built from `db`, so it is declared after it and destroyed before it.
    HostConnection host{db, "Data_Base"};
};
}  // namespace

TEST_P(ModalReportClockCheck, ShowsTheWindowOnlyWithinThreeHours) {
    const ClockCase c = GetParam();
    ClockSkew skew(c.offsetSeconds, c.localMs);
    ScriptedMessages messages;
    ScriptedModal modal;
    // A QPointer turns null when its dialog is deleted, which lets the test see the destruction
    // without touching a dead object.
    QPointer<QDialog> window = new QDialog;
    window->setObjectName("TestReportWindow");
    MostraRelatorio(window, true);
    EXPECT_TRUE(window.isNull());  // destroyed in both cases
    EXPECT_EQ(modal.count(), c.shown ? 1 : 0);
    if (c.shown) {
        EXPECT_EQ(messages.count(), 0);
        EXPECT_EQ(modal.shown().front(), "TestReportWindow");
    } else {
        ASSERT_EQ(messages.count(), 1);
        EXPECT_EQ(messages.last().kind, MessageKind::Warning);
        EXPECT_EQ(messages.last().text, "Data/hora do servidor é muito diferente do computador local.");
    }
}

// The server clock has whole seconds; the local clock stands 0.4 s or 0.7 s
// into a second, which must not change the outcome.
INSTANTIATE_TEST_SUITE_P(Offsets, ModalReportClockCheck,
                         ::testing::Values(ClockCase{0, 400, true}, ClockCase{3 * 3600, 400, true},
                                           ClockCase{-3 * 3600, 400, true}, ClockCase{3 * 3600 + 1, 400, false},
                                           ClockCase{-3 * 3600 - 1, 400, false}, ClockCase{-86400, 400, false},
                                           ClockCase{0, 700, true}, ClockCase{3 * 3600, 700, true},
                                           ClockCase{-3 * 3600, 700, true}, ClockCase{3 * 3600 + 1, 700, false},
                                           ClockCase{-3 * 3600 - 1, 700, false}, ClockCase{0, 999, true},
                                           ClockCase{3 * 3600 + 1, 999, false}, ClockCase{-3 * 3600, 999, true}));

TEST(NonModalReport, IsShownWithoutAClockCheckAndStays) {
    Application::instance().ensureQApplication();
    ScriptedMessages messages;
    ScriptedModal modal;
    // No connection at all: a clock check would fail with a database error.
    auto* first = new QDialog;
    auto* second = new QDialog;
    // Two windows in a row show that opening the second neither closes nor replaces the first.
    MostraRelatorio(first, false);
    MostraRelatorio(second, false);
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_EQ(modal.count(), 0);
    EXPECT_EQ(messages.count(), 0);
    // The non-modal path leaves the dialogs alive, so the test deletes them itself.
    delete first;
    delete second;
}

TEST(ClockTolerance, IsInclusiveToTheSecond) {
    const double local = 46000.0 + (10 * 3600 + 31 * 60 + 7) / 86400.0;
    // 0.125 of a day is exactly 10800 s, the three-hour limit, and the limit itself is still
    // accepted.
    EXPECT_TRUE(RelogioServidorAceitavel(local + 0.125, local));
    EXPECT_TRUE(RelogioServidorAceitavel(local - 10800 / 86400.0, local));
    EXPECT_FALSE(RelogioServidorAceitavel(local + 10801 / 86400.0, local));
    // The local clock 0.7 s into its second; the server's has whole seconds.
    const double localLate = local + 0.7 / 86400.0;
    // The plain difference is 10800.3 s, which rounding would turn into an accepted 10800. Counted
    // from the start of the local second it is 10801, hence refused.
    EXPECT_FALSE(RelogioServidorAceitavel(local + 10801 / 86400.0, localLate));
    // The opposite case: the plain difference is 10800.7 s, yet it must pass because it is 10800
    // from the start of the local second.
    EXPECT_TRUE(RelogioServidorAceitavel(local - 10800 / 86400.0, localLate));
    EXPECT_FALSE(RelogioServidorAceitavel(local - 10801 / 86400.0, localLate));
}
