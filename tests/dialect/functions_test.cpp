/*
 * Checks Oracle-style SQL functions and LIKE as the test database offers them. Tables of
 * expressions go through expectValues, which runs each as a select and compares storage type and
 * text, or through expectErrors, which wants each to throw. The last test calls the date format
 * functions directly, without a database.
 */
#include "platform/db/dialect/oracle_formats.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using dialect_test::Cell;
using dialect_test::TestDatabase;

namespace {

struct Case {
    std::string expression;
    int type;          // SQLITE_TEXT, SQLITE_INTEGER, SQLITE_FLOAT or SQLITE_NULL
    std::string text;  // the value as SQLite gives it as text
};

// Type is compared as well as text, so an integer 12 and a text 12 differ. A wrong row count
// leaves this helper at once and skips its remaining cases, while a wrong value lets them run.
void expectValues(const std::vector<Case>& cases) {
    TestDatabase db;
    for (const Case& c : cases) {
        const auto rows = db.run("select " + c.expression);
        ASSERT_EQ(rows.size(), 1u) << c.expression;
        EXPECT_EQ(rows[0][0], (Cell{c.type, c.text})) << c.expression << " gave '" << rows[0][0].text << "'";
    }
}

// The expressions share one database, so a refused statement must leave it able to run the next.
void expectErrors(const std::vector<std::string>& expressions) {
    TestDatabase db;
    for (const std::string& e : expressions) EXPECT_THROW(db.run("select " + e), std::runtime_error) << e;
}

constexpr int T = SQLITE_TEXT, I = SQLITE_INTEGER, F = SQLITE_FLOAT, N = SQLITE_NULL;

}  // namespace

// A number becomes text the way to_char writes it, so 12.0 gives 12, and NULL stays NULL.
TEST(DialectFunctions, UpperAndLowerKnowAccentedLetters) {
    expectValues({
        {"upper('ção')", T, "ÇÃO"},
        {"upper('Laticínios União')", T, "LATICÍNIOS UNIÃO"},
        {"lower('ÁÉÍÓÚ ÂÊÔ ÀÇ')", T, "áéíóú âêô àç"},
        {"upper(NULL)", N, ""},
        {"upper(12.0)", T, "12"},
        {"lower('ABC')", T, "abc"},
    });
}

// Without FM a format keeps one place for the sign: 5 in '999' takes four characters, and a value
// too wide fills the whole width, as 123 in '09' gives ###. Rounding follows the decimal digits:
// 2.675 gives 2.68, although its binary value lies just below the half.
TEST(DialectFunctions, ToCharOfNumbers) {
    expectValues({
        {"to_char(12)", T, "12"},
        {"to_char(12.0)", T, "12"},
        {"to_char(-3.0)", T, "-3"},
        {"to_char(12.5)", T, "12.5"},
        {"to_char(0.5)", T, ".5"},
        {"to_char(0.1 + 0.2)", T, ".3"},
        {"to_char(1e20)", T, "100000000000000000000"},
        {"to_char('1234')", T, "1234"},
        {"to_char(NULL)", N, ""},
        {"to_char(1, '09')", T, " 01"},
        {"to_char(12, '09')", T, " 12"},
        {"to_char(-1, '09')", T, "-01"},
        {"to_char(123, '09')", T, "###"},
        {"to_char(5, '999')", T, "   5"},
        {"to_char(-5, '999')", T, "  -5"},
        {"to_char(0, '999')", T, "   0"},
        {"to_char(0.5, '990.99')", T, "   0.50"},
        {"to_char(1234.5, '9,999.99')", T, " 1,234.50"},
        {"to_char(12, '9,999')", T, "    12"},
        {"to_char(2.675, '9.99')", T, " 2.68"},
        {"to_char(-2.675, '9.99')", T, "-2.68"},
        {"to_char(1.5, 'FM999.99')", T, "1.5"},
        {"to_char(7, 'FM09')", T, "07"},
        {"to_char('3', '09')", T, " 03"},
        {"to_char(1, NULL)", N, ""},
    });
    expectErrors({"to_char(1, '99X')", "to_char('abc', '09')"});
}

// Without a format the time is left out, and text that is no valid date, such as month 13, passes
// through unchanged. DDD counts days in the year, so 1 February is 31 + 1 = 032.
TEST(DialectFunctions, ToCharOfDates) {
    expectValues({
        {"to_char('2026-12-05')", T, "05/12/2026"},
        {"to_char('2026-12-05 08:30:15')", T, "05/12/2026"},
        {"to_char('2026-12-05', 'dd/mm/yyyy')", T, "05/12/2026"},
        {"to_char('2026-12-05 08:30:15', 'DD/MM/YYYY HH24:MI:SS')", T, "05/12/2026 08:30:15"},
        {"to_char('2026-12-05 14:05:00', 'HH:MI AM')", T, "02:05 PM"},
        {"to_char('2026-02-01', 'YYYY-MM-DD \"dia\" DDD')", T, "2026-02-01 dia 032"},
        {"to_char('2026-02-01', 'FMDD/MM/YY')", T, "1/2/26"},
        {"to_char('2026-13-01')", T, "2026-13-01"},
    });
    expectErrors({"to_char('2026-12-05', 'Month')"});
}

TEST(DialectFunctions, TruncOfDatesAndNumbers) {
    expectValues({
        {"trunc('2026-12-05 08:30:15')", T, "2026-12-05"},
        {"trunc('2026-12-05')", T, "2026-12-05"},
        {"trunc('2026-12-05 08:30:15', 'MM')", T, "2026-12-01"},
        {"trunc('2026-12-05 08:30:15', 'YYYY')", T, "2026-01-01"},
        {"trunc('2026-12-05 08:30:15', 'HH24')", T, "2026-12-05 08:00:00"},
        {"trunc(12.7)", I, "12"},
        {"trunc(-12.7)", I, "-12"},
        {"trunc(12)", I, "12"},
        {"trunc(12.345, 2)", F, "12.34"},
        {"trunc(1.13, 2)", F, "1.13"},
        {"trunc(1234, -2)", I, "1200"},
        {"trunc(1234, -2147483648)", I, "0"},  // the digit count's negation must not overflow
        {"trunc(-12.5, -2147483648)", I, "0"},
        {"trunc('7.9')", I, "7"},
        {"trunc(NULL)", N, ""},
    });
    expectErrors({"trunc('abc')", "trunc('2026-12-05', 'Q')"});
}

// A date goes up from the middle of its unit: noon for a day, 30 seconds for a minute, the 16th
// for a month, 1 July for a year. Numeric halves go away from zero, so -2.5 gives -3.
TEST(DialectFunctions, RoundOfDatesAndNumbers) {
    expectValues({
        {"round('2026-12-05 11:59:59')", T, "2026-12-05"},
        {"round('2026-12-31 12:00:00')", T, "2027-01-01"},
        {"round('2026-12-31 23:30:00', 'HH')", T, "2027-01-01"},  // a midnight in its stored form
        {"round('2026-12-05 08:29:30', 'MI')", T, "2026-12-05 08:30:00"},
        {"round('2026-02-15 23:00:00', 'MM')", T, "2026-02-01"},
        {"round('2026-02-16', 'MM')", T, "2026-03-01"},
        {"round('2026-06-30 23:59:59', 'YYYY')", T, "2026-01-01"},
        {"round('2026-07-01', 'YEAR')", T, "2027-01-01"},
        {"trunc('2026-12-05 00:30:00', 'HH')", T, "2026-12-05"},
        {"round(2.5)", I, "3"},
        {"round(-2.5)", I, "-3"},
        {"round(0.5)", I, "1"},
        {"round(2.675, 2)", F, "2.68"},  // the decimal 2.675, not the binary 2.67499...
        {"round(1.04, 1)", I, "1"},      // a whole result is an integer, as the server's number
        {"round(12)", I, "12"},
        {"round(150, -2)", I, "200"},
        {"round(949, -2)", I, "900"},
        {"round(950, -3)", I, "1000"},
        {"round(-950, -3)", I, "-1000"},
        {"round(123.45, -2147483648)", I, "0"},
        {"round(123.45, 2147483647)", F, "123.45"},
        {"round(123.45, 99999999999)", F, "123.45"},
        {"round('2.5')", I, "3"},
        {"round(NULL, 2)", N, ""},
    });
    // A date takes a format name as its second argument, not a digit count.
    expectErrors({"round('abc')", "round('2026-12-05', 'Q')", "round('2026-12-05', 2)"});
}

// Pairs are tried from left to right; a last argument without a partner is the default, and
// without one the result is NULL. Numeric text matches by value, so '1' equals 1.
TEST(DialectFunctions, DecodeMatchesNullWithNull) {
    expectValues({
        {"decode(NULL, NULL, 'nulo', 'outro')", T, "nulo"},
        {"decode('a', NULL, 'nulo', 'outro')", T, "outro"},
        {"decode(1, 1, 'um', 2, 'dois')", T, "um"},
        {"decode(2, 1, 'um', 2, 'dois')", T, "dois"},
        {"decode(3, 1, 'um', 2, 'dois')", N, ""},
        {"decode(3, 1, 'um', 'outro')", T, "outro"},
        {"decode('1', 1, 'um')", T, "um"},
        {"decode(1.0, 1, 'um')", T, "um"},
        {"decode(NULL, 5, 'cinco', 7)", I, "7"},
        {"decode(x'', x'', 'vazio', 'outro')", T, "vazio"},  // empty blobs have no data to compare
        {"decode(x'01', x'', 'vazio', 'outro')", T, "outro"},
    });
    expectErrors({"decode(1, 2)"});
}

// Text in full ISO date form is shown as day/month/year without its time, but a trailing x makes
// it plain text. When nothing is left to join, the result is NULL, as in Oracle, where empty text
// is NULL.
TEST(DialectFunctions, OraConcatTreatsNullAsEmptyAndShowsDates) {
    expectValues({
        {"ora_concat('a', NULL, 'b')", T, "ab"},
        {"ora_concat(NULL, NULL)", N, ""},
        {"ora_concat('', '')", N, ""},
        {"ora_concat(7001, ' ', '2026-12-05 08:30:00')", T, "7001 05/12/2026"},
        {"ora_concat(7001, ' ', '2026-12-05')", T, "7001 05/12/2026"},
        {"ora_concat('(', 1.0, ')')", T, "(1)"},
        {"ora_concat(1.5, '|', 0.25)", T, "1.5|.25"},
        {"ora_concat('2026-12-05x')", T, "2026-12-05x"},
    });
}

// SQLite's default LIKE ignores the case of ASCII letters and would give 1 for the first row. The
// underscore stands for one character, not one byte: ç takes two bytes in UTF-8.
TEST(DialectFunctions, LikeIsCaseSensitiveAndKnowsUnicode) {
    expectValues({
        {"'ABC' LIKE 'a%'", I, "0"},
        {"'ABC' LIKE 'A%'", I, "1"},
        {"'ação' LIKE 'a_ão'", I, "1"},
        {"'ação' LIKE 'A%'", I, "0"},
        {"'ab' LIKE 'a_c'", I, "0"},
        {"'x50%y' LIKE '%50!%%' ESCAPE '!'", I, "1"},
        {"'x50y' LIKE '%50!%%' ESCAPE '!'", I, "0"},
        {"'' LIKE '%'", I, "1"},
        {"7001 LIKE '70%'", I, "1"},
        {"NULL LIKE 'a'", N, ""},
        {"'abc' NOT LIKE 'A%'", I, "1"},
    });
}

// Day and month may have one digit and come back padded, so 7/1/2026 gives 2026-01-07, but the
// year needs four digits. 2100 is no leap year while 2000 is, which decides their 29 February.
TEST(DialectFormats, IsoAndSessionDates) {
    using namespace platform::db::dialect;
    EXPECT_EQ(isoFromSessionDate("29/02/2028"), std::optional<std::string>("2028-02-29"));
    EXPECT_EQ(isoFromSessionDate("7/1/2026"), std::optional<std::string>("2026-01-07"));
    EXPECT_EQ(isoFromSessionDate("07/1/2026"), std::optional<std::string>("2026-01-07"));
    for (const char* notADate : {"29/02/2100", "31/04/2026", "01-12-2026", "01/12/26", "001/12/2026", "/12/2026",
                                 " 01/12/2026", "1/12/2026 ", "00/00/0000", "aa/bb/cccc"})
        EXPECT_EQ(isoFromSessionDate(notADate), std::nullopt) << notADate;
    EXPECT_TRUE(parseIsoDateTime("2000-02-29 23:59:59"));
    EXPECT_FALSE(parseIsoDateTime("2026-12-05T08:30:00"));
    EXPECT_FALSE(parseIsoDateTime("2026-12-05 24:00:00"));
    EXPECT_FALSE(parseIsoDateTime("2026-1-05"));
    EXPECT_EQ(nlsDateText(*parseIsoDateTime("0987-03-04")), "04/03/0987");
    EXPECT_EQ(nlsDateText(*parseIsoDateTime("2026-06-24 08:55:00")), "24/06/2026");
}
