// The decimal and date-time value objects.
#include "platform/soap/remotable.h"

#include <gtest/gtest.h>

using soap::TXSDateTime;
using soap::TXSDecimal;

TEST(TXSDecimal, KeepsEveryDigitInCanonicalForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "0"},          {"+12.50", "12.5"},     {"-0.000", "0"},     {"007.0100", "7.01"},
        {".5", "0.5"},       {"-3.", "-3"},          {"123456789012345678901234567890.123456789", "123456789012345678901234567890.123456789"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(TXSDecimal(in).DecimalString().toStdString(), out) << in;
    EXPECT_EQ(TXSDecimal().DecimalString().toStdString(), "0");
    EXPECT_DOUBLE_EQ(TXSDecimal("1234.5").AsDouble(), 1234.5);
}

TEST(TXSDecimal, RefusesWhatIsNotADecimal) {
    for (const char* bad : {"", "1,5", "1e3", "abc", "1.2.3", "--1", "NaN", " - 1"})
        EXPECT_THROW(TXSDecimal{QString(bad)}, std::invalid_argument) << bad;
    EXPECT_THROW(TXSDecimal(QString(5000, '9')), std::invalid_argument);
}

TEST(TXSDateTime, ReadsAndWritesTheSchemaForm) {
    const std::pair<const char*, const char*> cases[] = {
        {"2024-02-29T13:45:10", "2024-02-29T13:45:10"},
        {"2024-02-29T13:45:10Z", "2024-02-29T13:45:10Z"},
        {"2024-02-29T13:45:10.250-03:00", "2024-02-29T13:45:10.250-03:00"},
        {"1999-12-31T23:59:59+05:30", "1999-12-31T23:59:59+05:30"},
    };
    for (const auto& [in, out] : cases) {
        TXSDateTime value;
        value.XSToNative(in);
        EXPECT_EQ(value.NativeToXS().toStdString(), out) << in;
    }
}

TEST(TXSDateTime, RefusesWhatIsNotADateTime) {
    for (const char* bad : {"", "2024-02-30T00:00:00", "2024-02-29", "2024-02-29 13:45:10", "2024-02-29T25:00:00",
                            "2024-02-29T13:45:10+15:00", "x"}) {
        TXSDateTime value;
        EXPECT_THROW(value.XSToNative(bad), std::invalid_argument) << bad;
    }
}

TEST(TXSDateTime, SpeaksTheModulesDayCount) {
    TXSDateTime value;
    EXPECT_DOUBLE_EQ(value.AsDateTime(), 0.0);
    value.XSToNative("2024-01-01T18:00:00-03:00");
    EXPECT_DOUBLE_EQ(value.AsDateTime(), 45292.75);  // the local time as written, not shifted
    value.SetAsDateTime(45292.5);
    EXPECT_EQ(value.NativeToXS().toStdString(), "2024-01-01T12:00:00");
}
