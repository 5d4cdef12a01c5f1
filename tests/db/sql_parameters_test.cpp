/*
 * Checks two text parsers that need no database. parseParameters turns SQL with named parameters
 * into numbered placeholders plus a list of names, and one parameterized test runs a table of
 * inputs and expected outputs through it. ParameterList reads NAME=value lines, answers lookups by
 * name and writes its text back.
 */
#include "platform/db/sql_parameters.h"
#include "platform/db/parameter_list.h"

#include <gtest/gtest.h>

using namespace platform::db;

struct ParameterCase {
    const char* sql;
    // Distinct names in the order they first appear, spelled as in that first occurrence. The
    // first belongs to ?1 and the second to ?2, so the order decides which value reaches which
    // placeholder.
    std::vector<std::string> names;
    const char* engineText;
};

class ParseParameters : public ::testing::TestWithParam<ParameterCase> {};

TEST_P(ParseParameters, FindsNamesAndRewritesPlaceholders) {
    const auto& c = GetParam();
    const ParsedSql parsed = parseParameters(c.sql);
    EXPECT_EQ(parsed.names, c.names);
    EXPECT_EQ(parsed.engineText, c.engineText);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ParseParameters,
    ::testing::Values(
        ParameterCase{"select 1 from dual", {}, "select 1 from dual"},
        ParameterCase{"where a = :A and b = :b", {"A", "b"}, "where a = ?1 and b = ?2"},
        // one value per name, whatever the letter case of each occurrence
        ParameterCase{"x = :ROMANEIO or y = :romaneio", {"ROMANEIO"}, "x = ?1 or y = ?1"},
        // "::" is one literal colon and no parameter
        ParameterCase{"/*A(R) and a = ::A A(R)*/", {}, "/*A(R) and a = :A A(R)*/"},
        ParameterCase{"to_char(d, 'HH24:MI') || :x", {"x"}, "to_char(d, 'HH24:MI') || ?1"},
        // inside a comment a parameter still counts
        ParameterCase{"select 1 /* :hidden */ from dual", {"hidden"}, "select 1 /* ?1 */ from dual"},
        // quotes doubled inside a literal keep it open
        ParameterCase{"'it''s :not' = :yes", {"yes"}, "'it''s :not' = ?1"},
        ParameterCase{"sequencial = :1", {"1"}, "sequencial = ?1"}, ParameterCase{"a := 1", {}, "a := 1"},
        // an apostrophe in a comment or a quoted name opens no literal
        ParameterCase{"a = :x -- don't\nand b = '10:30'", {"x"}, "a = ?1 -- don't\nand b = '10:30'"},
        ParameterCase{"a = :x /* it's :y */ and b = '10:30'", {"x", "y"}, "a = ?1 /* it's ?2 */ and b = '10:30'"},
        ParameterCase{"select 1 \"don't\" from t where b = '10:30' and c = :c",
                      {"c"},
                      "select 1 \"don't\" from t where b = '10:30' and c = ?1"},
        ParameterCase{"select '10:30' from t where b = :\"x\"", {}, "select '10:30' from t where b = :\"x\""}));

// The line end after the last entry adds no fourth, empty entry. An absent name yields no value
// rather than an empty text.
TEST(ParameterListText, SplitsEntriesAndMatchesNamesWithoutCase) {
    const auto list = ParameterList::fromText("SERVER NAME=PROD\r\nDEFAULT COMPANY=3\r\nLANGUAGE=2\r\n");
    EXPECT_EQ(list.entries().size(), 3u);
    EXPECT_EQ(list.value("language"), "2");
    EXPECT_EQ(list.value("Default Company"), "3");
    EXPECT_FALSE(list.value("PASSWORD").has_value());
    EXPECT_EQ(list.text(), "SERVER NAME=PROD\r\nDEFAULT COMPANY=3\r\nLANGUAGE=2\r\n");
}

// The first equals sign separates name from value, so PASSWORD=a=b yields a=b. A bare newline also
// ends an entry.
TEST(ParameterListText, ValueWithEqualsSignAndEmptyValue) {
    const auto list = ParameterList::fromText("PASSWORD=a=b\nUSER NAME=\n");
    EXPECT_EQ(list.value("PASSWORD"), "a=b");
    EXPECT_EQ(list.value("USER NAME"), "");
}

TEST(ParameterListText, EmptyTextGivesEmptyList) {
    EXPECT_TRUE(ParameterList::fromText("").empty());
    EXPECT_EQ(ParameterList::fromText("").text(), "");
}
