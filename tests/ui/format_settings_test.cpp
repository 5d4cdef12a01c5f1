/*
 * Checks that numbers and dates are written and read by the current format settings, which are
 * Brazilian unless a scoped object replaces them. The settings are shared by the whole process, so
 * the other tests rely on that object restoring them.
 */
#include "platform/i18n/format_settings.h"

#include <gtest/gtest.h>

using namespace platform::i18n;

TEST(FormatSettings, BrazilianByDefault) {
    const FormatSettings& fs = formatSettings();
    EXPECT_EQ(fs.decimalSeparator, QLatin1Char(','));
    EXPECT_EQ(fs.thousandSeparator, QLatin1Char('.'));
    EXPECT_EQ(fs.shortDateFormat, "dd/mm/yyyy");
}

TEST(FormatSettings, FixedAndGroupedNumbers) {
    struct Case {
        double value;
        int decimals;
        const char* fixed;
        const char* grouped;
    };
    // The rows cover the edges: grouping starts between 999 and 1000, -0.001 rounds to zero and
    // loses its sign, and -999999.996 carries through every digit to -1000000,00, gaining a digit
    // before it is grouped.
    const Case cases[] = {
        {1234567.891, 2, "1234567,89", "1.234.567,89"},
        {0, 2, "0,00", "0,00"},
        {-1234.5, 1, "-1234,5", "-1.234,5"},
        {999, 0, "999", "999"},
        {1000, 0, "1000", "1.000"},
        {-0.001, 2, "0,00", "0,00"},
        {123456.0, 3, "123456,000", "123.456,000"},
        {-999999.996, 2, "-1000000,00", "-1.000.000,00"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(formatFixed(c.value, c.decimals), QString::fromUtf8(c.fixed)) << c.value;
        EXPECT_EQ(formatGrouped(c.value, c.decimals), QString::fromUtf8(c.grouped)) << c.value;
    }
}

TEST(FormatSettings, ScopedSettingsChangeSeparatorsAndComeBack) {
    {
        // The inner block ends the object's life, so the check after it sees the restored
        // separators.
        ScopedFormatSettings english({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("mm/dd/yyyy")});
        EXPECT_EQ(formatGrouped(1234.5, 2), "1,234.50");
        EXPECT_EQ(formatDate(QDate(2024, 3, 9)), "03/09/2024");
    }
    EXPECT_EQ(formatGrouped(1234.5, 2), "1.234,50");
}

TEST(FormatSettings, ShortDateFormatConvertsBothWays) {
    // In Qt's patterns mm means minutes, so the month has to become MM.
    EXPECT_EQ(qtDatePattern("dd/mm/yyyy"), "dd/MM/yyyy");
    EXPECT_EQ(formatDate(QDate(2024, 3, 9)), "09/03/2024");
    // Spaces around the text are accepted. A day that does not exist, such as 31 February, gives
    // no value instead of rolling over into March, and neither does a date in another order.
    EXPECT_EQ(parseDate(" 09/03/2024 "), QDate(2024, 3, 9));
    EXPECT_EQ(parseDate("31/02/2024"), std::nullopt);
    EXPECT_EQ(parseDate("2024-03-09"), std::nullopt);
}
