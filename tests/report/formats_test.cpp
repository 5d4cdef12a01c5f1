// Display patterns and default conversions, with the module's Brazilian
// separators unless a case says otherwise.
#include <gtest/gtest.h>
#include <QDateTime>

#include <limits>

#include "qt_printers.h"

#include "platform/core/decimal_rounding.h"
#include "platform/i18n/format_settings.h"
#include "platform/report/date_time_format.h"
#include "platform/report/number_format.h"
#include "platform/report/value_format.h"

using namespace platform::report;

namespace {

// One table row. Patterns are written with ',' for grouping and '.' for decimals, while the
// expected text carries the Brazilian marks, so "#,##0.000" with 1234.5 reads "1.234,500".
struct NumberCase {
    const char* pattern;
    double value;
    const char* expected;
};

// An empty fixture that only carries the row. The instantiated suite runs as Table/NumberPatterns,
// which keeps it apart from the plain TEST cases named NumberPatterns; gtest does not let one
// suite mix two fixture classes.
class NumberPatterns : public ::testing::TestWithParam<NumberCase> {};

// Pattern and value go into the failure message because the two compared texts do not tell which
// row failed.
TEST_P(NumberPatterns, FormatLikeThePattern) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(NumberFormat(QString::fromUtf8(c.pattern)).format(c.value, FormatSymbols::brazilian()),
              QString::fromUtf8(c.expected))
        << c.pattern << " " << c.value;
}

INSTANTIATE_TEST_SUITE_P(
    Table, NumberPatterns,
    ::testing::Values(NumberCase{"#,##0.000", 1234.5, "1.234,500"}, NumberCase{"#,##0.000", 0, "0,000"},
                      NumberCase{"#,##0.000", 0.0005, "0,001"},
                      NumberCase{"#,##0.000", -1234567.8916, "-1.234.567,892"},
                      NumberCase{"#,##0.000", -0.0001, "0,000"}, NumberCase{"#,##0.000", 999999.9999, "1.000.000,000"},
                      NumberCase{"#,##0.000", 12, "12,000"}, NumberCase{"0.00", 1.5, "1,50"},
                      NumberCase{"0.##", 1.5, "1,5"}, NumberCase{"0.##", 2, "2"}, NumberCase{"#.##", 0.25, ",25"},
                      NumberCase{"#", 0, ""}, NumberCase{"000", 7, "007"}, NumberCase{"000-0000", 1234567, "123-4567"},
                      NumberCase{"#,##0", 1234567, "1.234.567"}, NumberCase{",0", 1234, "1.234"},
                      NumberCase{"Total:,0", 1234, "Total:1.234"}, NumberCase{"0%", 50, "50%"},
                      NumberCase{"R$ #,##0.00", 1234.5, "R$ 1.234,50"},
                      NumberCase{"#,##0.00;(#,##0.00)", -1234.5, "(1.234,50)"},
                      NumberCase{"#,##0.00;(#,##0.00);'zero'", 0, "zero"}, NumberCase{"0.00E+00", 12345, "1,23E+04"},
                      NumberCase{"0.00E-00", 0.00012345, "1,23E-04"}, NumberCase{"\"kg\" 0.0", 2.25, "kg 2,3"}));

// A weight half-way between two shown values rounds away from zero on the
// decimal it stands for, whatever its binary value: 8.0125 is stored just
// below the half, 1.0015 too, 2.0025 just above. The report's patterns and
// the fixed and grouped texts of the windows give the same digits.
TEST(NumberPatterns, HalfWayDecimalsRoundAwayFromZeroInReportsAndWindowsAlike) {
    struct Case {
        double value;
        const char* expected;
    };
    // 0.1 + 0.2 and 4.35 * 100 carry a binary tail (the latter is stored just below 435) that must
    // not show. 1.00149 guards against rounding twice: going through 1.0015 first would give
    // 1,002. 999.9995 carries far enough to need a thousand separator.
    const Case cases[] = {
        {0.0005, "0,001"},   {1.0015, "1,002"},       {2.0025, "2,003"},       {8.0125, "8,013"},
        {-8.0125, "-8,013"}, {1.0025, "1,003"},       {0.1 + 0.2, "0,300"},    {1.00149, "1,001"},
        {0.00049, "0,000"},  {4.35 * 100, "435,000"}, {999.9995, "1.000,000"}, {1234.5675, "1.234,568"},
    };
    const NumberFormat weight(QStringLiteral("#,##0.000"));
    for (const Case& c : cases) {
        EXPECT_EQ(weight.format(c.value, FormatSymbols::brazilian()), QString::fromUtf8(c.expected)) << c.value;
        // No symbols are passed here, so the row also depends on the separators formatGrouped
        // picks by itself being the Brazilian ones.
        EXPECT_EQ(platform::i18n::formatGrouped(c.value, 3), QString::fromUtf8(c.expected)) << c.value;
    }
    // Both 2.675 and 1.005 are stored slightly below the half, so rounding the binary value would
    // give 2,67 and 1,00.
    EXPECT_EQ(NumberFormat(QStringLiteral("0.00")).format(2.675, FormatSymbols::brazilian()), "2,68");
    EXPECT_EQ(platform::i18n::formatFixed(2.675, 2), "2,68");
    EXPECT_EQ(platform::i18n::formatFixed(1.005, 2), "1,01");
    // An extended value typed into an edit keeps its own digits.
    EXPECT_EQ(platform::i18n::formatFixed(1.0015L, 3), "1,002");
    // Doubles of this size are 16 apart, so a detour through double would already lose the units.
    // With a 64-bit mantissa the steps are 1/128 and the nearest value ends in .8984375, which
    // rounds to ,90.
    EXPECT_EQ(platform::i18n::formatFixed(123456789012345678.9L, 2), "123456789012345678,90");
}

// What a pattern meets on its way to the digits, such as the mantissa of a
// value too small for the power of ten of its exponent, is not a decimal.
TEST(NumberPatterns, ValuesThatStandForNoDecimalAreNamed) {
    // Both infinities give the same text: the sign is not part of the digits, so a caller that
    // wants it has to add it.
    EXPECT_EQ(platform::roundedDecimalDigits(std::numeric_limits<double>::infinity(), 3), "inf");
    EXPECT_EQ(platform::roundedDecimalDigits(-std::numeric_limits<double>::infinity(), 0), "inf");
    EXPECT_EQ(platform::roundedDecimalDigits(std::numeric_limits<double>::quiet_NaN(), 2), "nan");
    // The third argument limits the significant digits, and 0 counts as 1. So 2.25 is cut to 2 and
    // then padded to the one decimal asked for; without the limit the half would round up to 2.3.
    EXPECT_EQ(platform::roundedDecimalDigits(2.25, 1, 0), "2.0");  // one significant digit at least
    // This is the smallest positive double. Its power of ten, 1e-324, is itself zero as a double,
    // so dividing by it gives no finite mantissa. The check asks for some text, not for particular
    // digits.
    const QString tiny = NumberFormat(QStringLiteral("0.00E+00")).format(4.9e-324, FormatSymbols::brazilian());
    EXPECT_FALSE(tiny.isEmpty());
}

// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold; converted on the way
// it would end in 992. The qint64 argument must therefore reach the digits as an integer, even
// when the pattern adds decimals, as with 1500.
TEST(NumberPatterns, IntegersKeepEveryDigit) {
    const NumberFormat grouped(QStringLiteral("#,##0"));
    EXPECT_EQ(grouped.format(qint64(9007199254740993), FormatSymbols::brazilian()), "9.007.199.254.740.993");
    EXPECT_EQ(grouped.format(qint64(-42), FormatSymbols::brazilian()), "-42");
    EXPECT_EQ(NumberFormat(QStringLiteral("#,##0.000")).format(qint64(1500), FormatSymbols::brazilian()), "1.500,000");
}

// The symbols start as a copy of the Brazilian ones, so just the two separators differ. The ','
// and '.' in the pattern mark positions and are replaced on output.
TEST(NumberPatterns, SeparatorsComeFromTheSymbolsNotThePattern) {
    FormatSymbols english = FormatSymbols::brazilian();
    english.decimalSeparator = QLatin1Char('.');
    english.thousandSeparator = QLatin1Char(',');
    EXPECT_EQ(NumberFormat(QStringLiteral("#,##0.000")).format(1234.5, english), "1,234.500");
}

struct DateCase {
    const char* pattern;
    const char* expected;
};

class DatePatterns : public ::testing::TestWithParam<DateCase> {};

TEST_P(DatePatterns, FormatLikeThePattern) {
    // Day, month, hour, minute and second all differ, so a swapped field shows. Those below ten
    // also reveal missing padding, and month 3 against minute 7 tells the two meanings of "mm"
    // apart.
    const QDateTime value(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    EXPECT_EQ(formatDateTime(value, QString::fromUtf8(GetParam().pattern), FormatSymbols::brazilian()),
              QString::fromUtf8(GetParam().expected))
        << GetParam().pattern;
}

// Letter case does not matter. A run of m right after the hours means minutes, otherwise the
// month, so "hh:mm mm" gives 07 and then 03. The am/pm mark turns the hour before it into 2, which
// means the pattern has to be looked at ahead of the hour. The quotes around 'de' keep its d from
// being read as a day.
INSTANTIATE_TEST_SUITE_P(Table, DatePatterns,
                         ::testing::Values(DateCase{"DD/MM/YYYY", "05/03/2024"}, DateCase{"dd/mm/yyyy", "05/03/2024"},
                                           DateCase{"DD/MM/YYYY HH:MM", "05/03/2024 14:07"},
                                           DateCase{"hh:nn:ss", "14:07:09"}, DateCase{"d/m/yy", "5/3/24"},
                                           DateCase{"hh:mm mm", "14:07 03"},
                                           DateCase{"dddd, d 'de' mmmm 'de' yyyy", "terça-feira, 5 de março de 2024"},
                                           DateCase{"ddd mmm", "ter mar"}, DateCase{"h:nn am/pm", "2:07 pm"},
                                           DateCase{"hh:nn:ss.zzz", "14:07:09.045"},
                                           DateCase{"c", "05/03/2024 14:07:09"}, DateCase{"ddddd", "05/03/2024"}));

// The QVariant's stored type picks the conversion, so each row must build it with the exact type
// meant: qint64, double, QDate or QDateTime.
struct DefaultCase {
    QVariant value;
    const char* expected;
};

class DefaultConversion : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(DefaultConversion, FollowsTheValueType) {
    EXPECT_EQ(defaultText(GetParam().value, FormatSymbols::brazilian()), QString::fromUtf8(GetParam().expected));
}

// Without a pattern there is no grouping, and doubles lose both trailing zeros and binary noise,
// so 0.1 + 0.2 is "0,3". Very small values switch to an exponent without padding. A date-time at
// exactly midnight shows the date alone. Bytes are read as UTF-8, and a null value gives an empty
// text.
INSTANTIATE_TEST_SUITE_P(
    Table, DefaultConversion,
    ::testing::Values(DefaultCase{QVariant(qint64(1234567)), "1234567"}, DefaultCase{QVariant(12.5), "12,5"},
                      DefaultCase{QVariant(0.1 + 0.2), "0,3"}, DefaultCase{QVariant(3.0), "3"},
                      DefaultCase{QVariant(-0.000015), "-1,5E-5"},
                      DefaultCase{QVariant(QDate(2023, 12, 14)), "14/12/2023"},
                      DefaultCase{QVariant(QDateTime(QDate(2023, 12, 14), QTime(0, 0))), "14/12/2023"},
                      DefaultCase{QVariant(QDateTime(QDate(2023, 12, 14), QTime(8, 5, 3))), "14/12/2023 08:05:03"},
                      DefaultCase{QVariant(QStringLiteral("SIF 1234")), "SIF 1234"},
                      DefaultCase{QVariant(QByteArray("ção")), "ção"}, DefaultCase{QVariant(), ""}));

TEST(ValueFormat, PatternsApplyByValueType) {
    const FormatSymbols br = FormatSymbols::brazilian();
    const ValueFormat weight(QStringLiteral("#,##0.000"));
    EXPECT_EQ(weight.apply(QVariant(qint64(2)), br), "2,000");
    EXPECT_EQ(weight.apply(QVariant(1234.5678), br), "1.234,568");
    // The dot in the text is a decimal point even under Brazilian symbols; taken as a thousand
    // separator it would make 12345.
    EXPECT_EQ(weight.apply(QVariant(QStringLiteral("1234.5")), br), "1.234,500");  // number as text
    // A null stays blank rather than becoming "0,000", so an absent weight cannot be mistaken for
    // a zero one.
    EXPECT_EQ(weight.apply(QVariant(), br), "");
    const ValueFormat day(QStringLiteral("DD/MM/YYYY"));
    EXPECT_EQ(day.apply(QVariant(QDate(2024, 1, 15)), br), "15/01/2024");
    EXPECT_EQ(day.apply(QVariant(QStringLiteral("2024-01-15 08:30:00")), br), "15/01/2024");  // ISO text
    // Text that does not read as a date passes through unchanged instead of turning blank.
    EXPECT_EQ(day.apply(QVariant(QStringLiteral("sem data")), br), "sem data");
}

TEST(ValueFormat, IsoTextDatesAreReadInEveryFormTheDatabaseWrites) {
    const FormatSymbols br = FormatSymbols::brazilian();
    // The pattern shows every field down to milliseconds, so any part that is misread or dropped
    // appears in the result.
    const ValueFormat stamp(QStringLiteral("DD/MM/YYYY HH:NN:SS.ZZZ"));
    struct Case {
        const char* text;
        const char* shown;
    };
    // Outer spaces are ignored, a space or a T may separate the time, and absent parts count as
    // zero. The fraction is a decimal one: ".5" is 500 ms, not 5. Rejected rows are 29 February
    // outside a leap year, one-digit hours or months, hour 25, a dangling ':' or '.', and
    // day-first order.
    const Case cases[] = {
        {"2024-01-15", "15/01/2024 00:00:00.000"},
        {" 2024-01-15 ", "15/01/2024 00:00:00.000"},
        {"2024-01-15 08:30", "15/01/2024 08:30:00.000"},
        {"2024-01-15T08:30:05", "15/01/2024 08:30:05.000"},
        {"2024-01-15 08:30:05.5", "15/01/2024 08:30:05.500"},
        {"2024-01-15 08:30:05.123456", "15/01/2024 08:30:05.123"},
        {"2024-02-29 23:59:59.999", "29/02/2024 23:59:59.999"},
        // not a date: shown as the text it is
        {"2023-02-29", "2023-02-29"},
        {"2024-01-15 8:30", "2024-01-15 8:30"},
        {"2024-01-15 25:00", "2024-01-15 25:00"},
        {"2024-01-15 08:30:", "2024-01-15 08:30:"},
        {"2024-01-15 08:30:05.", "2024-01-15 08:30:05."},
        {"2024-1-15", "2024-1-15"},
        {"15/01/2024", "15/01/2024"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(stamp.apply(QVariant(QString::fromUtf8(c.text)), br), QString::fromUtf8(c.shown)) << c.text;
}

TEST(ValueFormat, ReportsUseTheModuleProcessWideSeparators) {
    {
        platform::i18n::FormatSettings english;
        english.decimalSeparator = QLatin1Char('.');
        english.thousandSeparator = QLatin1Char(',');
        // The guard needs a name: an unnamed temporary would end with its own statement, before
        // the symbols are read. It lasts until the closing brace.
        platform::i18n::ScopedFormatSettings scoped(english);
        const FormatSymbols symbols = FormatSymbols::fromProcessSettings();
        EXPECT_EQ(ValueFormat(QStringLiteral("#,##0.000")).apply(QVariant(1234.5), symbols), "1,234.500");
    }
    // Symbols are fetched anew after the block, which shows that the earlier separators are back
    // and that no other test inherits the English ones.
    EXPECT_EQ(ValueFormat(QStringLiteral("#,##0.000")).apply(QVariant(1234.5), FormatSymbols::fromProcessSettings()),
              "1.234,500");
}

}  // namespace
