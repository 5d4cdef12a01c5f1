// The decimal and date-time value objects.
#include "platform/soap/remotable.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <cmath>

using soap::TXSDateTime;
using soap::TXSDecimal;

// A leading plus, needless zeros and a point with nothing after it are dropped, a missing integer
// part becomes 0, and zero loses its minus. The 39-digit row must come back unchanged, which a
// double, good for about 17 significant digits, could not manage.
TEST(TXSDecimal, KeepsEveryDigitInCanonicalForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},
        {"+12.50", "12.5"},
        {"-0.000", "0"},
        {"007.0100", "7.01"},
        {".5", "0.5"},
        {"-3.", "-3"},
        {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TXSDecimal(in).DecimalString().toStdString(), out) << in;
    EXPECT_EQ(TXSDecimal().DecimalString().toStdString(), "0");
    EXPECT_DOUBLE_EQ(TXSDecimal("1234.5").AsDouble(), 1234.5);
}

TEST(TXSDecimal, RefusesWhatIsNotADecimal) {
    for (const char* bad : {"", "1,5", "1e3", "abc", "1.2.3", "--1", "NaN", " - 1"})
        EXPECT_THROW(TXSDecimal{QString(bad)}, std::invalid_argument) << bad;
}

TEST(TXSDecimal, SaysALongDecimalIsTooLong) {
    EXPECT_EQ(TXSDecimal(QString(TXSDecimal::kMaxLength, '9')).DecimalString().size(), TXSDecimal::kMaxLength);
    // One character over the limit, then 5000 letters that are no number at all: both must get the
    // length message, so length has to be checked before form.
    for (const QString& text : {QString(TXSDecimal::kMaxLength + 1, '9'), QString(5000, 'x')}) {
        try {
            // The braces matter: with parentheses this statement would declare a new variable
            // called text, and nothing would be parsed.
            TXSDecimal{text};
            ADD_FAILURE() << "accepted " << text.size() << " characters";
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()),
                      "a decimal number of " + std::to_string(text.size()) + " characters is too long (at most 1000)");
        }
    }
}

TEST(TXSDateTime, ReadsAndWritesTheSchemaForm) {
    // Without a zone none is added, and Z and numeric offsets stay as written. Fraction digits are
    // kept, trailing zero included, but the zero fraction of 24:00:00.000 goes when the time rolls
    // over to the next day, here February 29.
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29T13:45:10", "2024-02-29T13:45:10"},
        {"2024-02-29T13:45:10Z", "2024-02-29T13:45:10Z"},
        {"2024-02-29T13:45:10.250-03:00", "2024-02-29T13:45:10.250-03:00"},
        {"1999-12-31T23:59:59+05:30", "1999-12-31T23:59:59+05:30"},
        {"2024-01-31T08:00:00.1234567-03:00", "2024-01-31T08:00:00.1234567-03:00"},  // every digit given
        {"2018-11-04T00:00:00", "2018-11-04T00:00:00"},  // a local gap somewhere: no matter here
        {"2024-12-31T24:00:00", "2025-01-01T00:00:00"},  // the end of a day is the start of the next
        {"2024-02-28T24:00:00.000+14:00", "2024-02-29T00:00:00+14:00"},
        {"0001-01-01T00:00:00-14:00", "0001-01-01T00:00:00-14:00"},
        {"-0044-03-15T12:00:00", "-0044-03-15T12:00:00"},
        {"12024-05-01T00:00:00", "12024-05-01T00:00:00"},
    };
    for (const auto& [in, out] : cases) {
        TXSDateTime value;
        value.XSToNative(in);
        EXPECT_EQ(value.NativeToXS().toStdString(), out) << in;
    }
}

TEST(TXSDateTime, RefusesWhatIsNotADateTime) {
    // Hour 24 is accepted only with nothing but zeros after it, offsets end at 14:00 either way,
    // there is no year 0000, and a year of five digits may not start with zero.
    for (const char* bad :
         {"", "2024-02-30T00:00:00", "2024-02-29", "2024-02-29 13:45:10", "2024-02-29T25:00:00",
          "2024-02-29T13:45:10+15:00", "x", "2024-02-29T24:00:01", "2024-02-29T24:00:00.5", "2024-02-29T13:60:00",
          "2024-02-29T13:45:60", "2024-02-29T13:45:10+14:30", "0000-01-01T00:00:00", "02024-01-01T00:00:00"}) {
        TXSDateTime value;
        EXPECT_THROW(value.XSToNative(bad), std::invalid_argument) << bad;
    }
}

TEST(TXSDateTime, SpeaksTheModulesDayCount) {
    TXSDateTime value;
    EXPECT_DOUBLE_EQ(value.AsDateTime(), 0.0);
    value.XSToNative("2024-01-01T18:00:00-03:00");
    // 18:00 is 18/24 = 0.75 of a day; moved to UTC it would be 21:00, or 0.875.
    EXPECT_DOUBLE_EQ(value.AsDateTime(), 45292.75);  // the local time as written, not shifted
    value.SetAsDateTime(45292.5);
    // The value held -03:00 from the text read before; setting a day count must drop that offset.
    EXPECT_EQ(value.NativeToXS().toStdString(), "2024-01-01T12:00:00");
    value.SetAsDateTime(43408.0);  // 04/11/2018, midnight: skipped by the Brazilian clocks of that day
    EXPECT_EQ(value.NativeToXS().toStdString(), "2018-11-04T00:00:00");
    // This is about 86 microseconds short of midnight, so the rounding has to carry into the date
    // too.
    value.SetAsDateTime(45292.0 + 0.999999999);  // rounds to the next midnight
    EXPECT_EQ(value.NativeToXS().toStdString(), "2024-01-02T00:00:00");
    EXPECT_THROW(value.SetAsDateTime(std::nan("")), std::invalid_argument);
}

TEST(TXSDateTime, TakesAQDateTimeWithItsOwnOffset) {
    const QDate day(2024, 3, 31);
    // Central European clocks skip 02:30 on this day; with a fixed offset the time exists and must
    // not move.
    const QTime time(2, 30, 0, 5);
    EXPECT_EQ(TXSDateTime(QDateTime(day, time, Qt::UTC)).NativeToXS().toStdString(), "2024-03-31T02:30:00.005Z");
    // Both terms are negative: -10800 - 1800 = -12600 seconds, which is -03:30.
    EXPECT_EQ(TXSDateTime(QDateTime(day, time, Qt::OffsetFromUTC, -3 * 3600 - 1800)).NativeToXS().toStdString(),
              "2024-03-31T02:30:00.005-03:30");
    EXPECT_EQ(
        TXSDateTime(QDateTime(day, QTime(2, 30), Qt::OffsetFromUTC, 5 * 3600 + 45 * 60)).NativeToXS().toStdString(),
        "2024-03-31T02:30:00+05:45");
    EXPECT_THROW(TXSDateTime{QDateTime()}, std::invalid_argument);
}
