#include "platform/db/value.h"
#include "platform/core/day_count.h"
#include "platform/db/errors.h"

#include <gtest/gtest.h>

#include <ctime>
#include <limits>

using namespace platform::db;

TEST(DayCount, MatchesTheModulesEpoch) {
    EXPECT_DOUBLE_EQ(platform::toDayCount(QDate(1899, 12, 30)), 0.0);
    EXPECT_DOUBLE_EQ(platform::toDayCount(QDate(1900, 1, 1)), 2.0);
    EXPECT_DOUBLE_EQ(platform::toDayCount(QDateTime(QDate(2026, 12, 15), QTime(6, 0))),
                     platform::toDayCount(QDate(2026, 12, 15)) + 0.25);
}

TEST(DayCount, IsoTextRoundTrips) {
    for (const char* text : {"2026-01-31", "2026-12-15 13:45:10", "1999-02-28"}) {
        auto days = platform::dayCountFromIso(text);
        ASSERT_TRUE(days) << text;
        EXPECT_EQ(platform::toIsoText(*days), text);
    }
    for (const char* bad : {"2026-02-30", "26-01-01", "2026-01-01 25:00:00", "2026/01/01", "", "01/01/2026"})
        EXPECT_FALSE(platform::dayCountFromIso(bad)) << bad;
}

// A date column can hold anything; a count outside every calendar is no date.
TEST(DayCount, FarOutsideAnyCalendarIsNoDate) {
    for (double days : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                        std::numeric_limits<double>::infinity(), 9.3e18, -9.3e18}) {
        EXPECT_FALSE(platform::dateFromDayCount(days).isValid()) << days;
        EXPECT_FALSE(platform::dateTimeFromDayCount(days).isValid()) << days;
        EXPECT_EQ(platform::toIsoText(days), "") << days;
        EXPECT_EQ(Value(DateTime{days}).toString(), "") << days;
    }
    EXPECT_EQ(platform::dateFromDayCount(2.0), QDate(1900, 1, 1));
}

// A day count is a date and a time of day as written, in no time zone: a
// midnight or a time that the local clock skips (a daylight-saving start)
// is still that date and time.
TEST(DayCount, KeepsDatesTheLocalClockSkips) {
    const QByteArray zone = qgetenv("TZ");
    struct Case {
        const char* tz;
        const char* iso;
        const char* shown;
    };
    const Case cases[] = {
        // São Paulo's 2018 rules (the clock went from 00:00 to 01:00 on 04/11) and
        // Berlin's, as POSIX rules so that no time-zone database is needed.
        {"BRT3BRST,M11.1.0/0,M2.3.0/0", "2018-11-04", "04/11/2018"},
        {"BRT3BRST,M11.1.0/0,M2.3.0/0", "2018-11-04 00:30:00", "04/11/2018 00:30:00"},
        {"CET-1CEST,M3.5.0,M10.5.0/3", "2024-03-31 02:30:00", "31/03/2024 02:30:00"},
    };
    for (const Case& c : cases) {
        qputenv("TZ", c.tz);
        tzset();
        const double days = *platform::dayCountFromIso(c.iso);
        EXPECT_EQ(platform::toIsoText(days), c.iso) << c.tz;
        EXPECT_EQ(Value(DateTime{days}).toString(), c.shown) << c.tz;
        EXPECT_EQ(platform::toDayCount(platform::dateTimeFromDayCount(days)), days) << c.tz;
    }
    if (zone.isNull()) qunsetenv("TZ");
    else qputenv("TZ", zone);
    tzset();
}

TEST(ValueConversion, FollowsTheFieldRules) {
    EXPECT_EQ(Value().toString(), "");
    EXPECT_EQ(Value().toDouble(), 0.0);
    EXPECT_LT(Value().toDateTime().days, 0.0);
    EXPECT_EQ(Value(std::int64_t(42)).toString(), "42");
    EXPECT_EQ(Value(3.0).toString(), "3");
    EXPECT_EQ(Value(2.5).toString(), "2.5");
    EXPECT_EQ(Value("12,5").toDouble(), 12.5);
    EXPECT_EQ(Value(" 7 ").toInt(), 7);
    EXPECT_EQ(Value(DateTime{platform::toDayCount(QDate(2026, 3, 9))}).toString(), "09/03/2026");
    EXPECT_THROW(Value("abc").toDouble(), DatabaseError);
    EXPECT_THROW(Value("").toDouble(), DatabaseError);
}

// The module's users are Brazilian: before any language is chosen the
// layer's errors are Portuguese. Nothing in this program chooses one.
TEST(ValueConversion, RefusesInPortugueseUntilALanguageIsChosen) {
    try {
        Value("12x").toDouble();
        ADD_FAILURE() << "a text that is no number was read as one";
    } catch (const DatabaseError& e) {
        EXPECT_STREQ(e.what(), "'12x' não é um número válido");
        EXPECT_EQ(e.code(), "");
    }
}
