/*
 * Checks the text work behind optional SQL clauses. A clause stands between a pair of marker
 * comments. Switching it off folds markers and clause into one comment and doubles its colons;
 * switching it on undoes both, so the first text comes back exactly.
 */
#include "dbhelpers/clausulas.h"
#include "dbhelpers/query_helpers.h"

#include <gtest/gtest.h>

namespace {
const std::string kDesigned =
    "select * from t where 1=1 /*A(I)*/ and a = :A /*A(F)*/ /*B(I)*/ and b between :B1 and :B2 /*B(F)*/";
}

// A match uses up its characters: in "aaa" the first two become b and the last a stands alone,
// giving ba.
TEST(SubstituiTodos, ReplacesLeftToRightWithoutOverlap) {
    EXPECT_EQ(SubstituiTodos("a::b::c", "::", ":"), "a:b:c");
    EXPECT_EQ(SubstituiTodos("aaa", "aa", "b"), "ba");
    EXPECT_EQ(SubstituiTodos("abc", "", "x"), "abc");
    EXPECT_EQ(SubstituiTodos("a:b", ":", "::"), "a::b");  // replaced text is not searched again
    EXPECT_EQ(SubstituiTodos("", "a", "b"), "");
}

// The colons are doubled because parseParameters counts a parameter even inside a comment, while
// it reads ::A as a literal colon. A switched-off clause therefore asks for no value.
TEST(AtivaClausulas, SwitchesOffAndOnAsDesigned) {
    const std::string off = AtivaClausulasTexto(kDesigned, {"A", "B"}, false);
    EXPECT_EQ(off, "select * from t where 1=1 /*A(R) and a = ::A A(R)*/ /*B(R) and b between ::B1 and ::B2 B(R)*/");
    const std::string bOn = AtivaClausulasTexto(off, {"B"}, true);
    EXPECT_EQ(bOn, "select * from t where 1=1 /*A(R) and a = ::A A(R)*/ /*B(I)*/ and b between :B1 and :B2 /*B(F)*/");
    EXPECT_EQ(AtivaClausulasTexto(bOn, {"A"}, true), kDesigned);
}

TEST(AtivaClausulas, EdgeCases) {
    // no names: unchanged
    EXPECT_EQ(AtivaClausulasTexto(kDesigned, {}, false), kDesigned);
    // names are case-sensitive
    EXPECT_EQ(AtivaClausulasTexto(kDesigned, {"a"}, false), kDesigned);
    // switching on what is already on changes nothing
    EXPECT_EQ(AtivaClausulasTexto(kDesigned, {"A"}, true), kDesigned);
    // a name framing two clauses switches both; colons of a time format survive the round trip
    const std::string twice = "x /*P(I)*/ a = :p /*P(F)*/ y /*P(I)*/ to_char(d,'HH24:MI') = :q /*P(F)*/";
    const std::string off = AtivaClausulasTexto(twice, {"P"}, false);
    EXPECT_EQ(off, "x /*P(R) a = ::p P(R)*/ y /*P(R) to_char(d,'HH24::MI') = ::q P(R)*/");
    EXPECT_EQ(AtivaClausulasTexto(off, {"P"}, true), twice);
    // a clause across lines
    const std::string lines = "a\r\n/*L(I)*/ and x = :x\r\n and y = :y /*L(F)*/\r\n";
    EXPECT_EQ(AtivaClausulasTexto(lines, {"L"}, false), "a\r\n/*L(R) and x = ::x\r\n and y = ::y L(R)*/\r\n");
}

// With (F) ahead of (I) there is no clause to fold, so the text comes back untouched, colons
// included.
TEST(AtivaClausulas, EndMarkerBeforeStartMarkerStopsInsteadOfLooping) {
    const std::string broken = "/*A(F)*/ x = :x /*A(I)*/";
    EXPECT_EQ(AtivaClausulasTexto(broken, {"A"}, false), broken);
}
