/*
 * Checks the key rules of the numeric edit on plain values, with no widget. ParseValue turns the
 * text of the box into a number; processKey takes a text with its selection, one key and the
 * rules, changes that state in place and returns the key still to be typed, or a refusal.
 * Inserting the returned key is left to the caller, so the expected texts show the state just
 * before that insertion.
 */
#include "forms/numedit/num_edit_keys.h"

#include <gtest/gtest.h>

using namespace forms::numedit;

TEST(NumEditParseValue, ReadsDigitsAndTheFirstSeparatorOnly) {
    struct Case {
        const char* text;
        double value;
    };
    // Unreadable characters are skipped rather than making the parse fail: "1.234,5" loses its
    // full stop and reads 1234.5, "12,3,4" ignores the second comma and reads 12.34, "abc" reads
    // 0. A minus counts at the front of the text, so "5-" and "x-1" stay positive.
    const Case cases[] = {
        {"1.234,5", 1234.5}, {"-12", -12}, {"-", 0},         {"", 0},  {",5", 0.5}, {"12,3,4", 12.34}, {"abc", 0},
        {"- 5", -5},         {"5-", 5},    {"-0,25", -0.25}, {"0", 0}, {"007", 7},  {"1 234", 1234},   {"x-1", 1},
    };
    for (const Case& c : cases) EXPECT_DOUBLE_EQ(ParseValue(QString::fromUtf8(c.text), ','), c.value) << c.text;
    EXPECT_DOUBLE_EQ(ParseValue("1,234.5", '.'), 1234.5);
}

TEST(NumEditKeys, EveryRuleInOrder) {
    struct Case {
        const char* name;
        const char* text;
        int selStart, selLength, decimals;
        char16_t key;
        const char* newText;
        int newCaret;
        char16_t typed;  // 0: nothing typed
        bool refused;
    };
    // Some rows shorten the text to make room for the key. A 9 at caret 3 of "12,34" first drops
    // the 4, so that typing it gives "12,93". A comma at caret 1 of "12345" leaves 1 + 2 digits,
    // "123", which becomes "1,23"; at caret 3 two digits follow and nothing is cut.
    const Case cases[] = {
        {"full stop becomes the comma", "12", 2, 0, 2, u'.', "12", 2, u',', false},
        {"letter refused", "12", 2, 0, 2, u'a', "12", 2, 0, true},
        {"blank refused", "12", 2, 0, 2, u' ', "12", 2, 0, true},
        {"Ctrl+A refused", "12", 2, 0, 2, 1, "12", 2, 0, true},
        {"separator refused without decimals", "12", 2, 0, 0, u',', "12", 2, 0, true},
        {"digit at the end of a full decimal part", "12,34", 5, 0, 2, u'5', "12,34", 5, 0, true},
        {"digit inside a full decimal part pushes the last out", "12,34", 3, 0, 2, u'9', "12,3", 3, u'9', false},
        {"backspace at the end of a full decimal part", "12,34", 5, 0, 2, kBackspace, "12,34", 5, kBackspace, false},
        {"digit after the comma with room left", "12,3", 4, 0, 2, u'4', "12,3", 4, u'4', false},
        {"minus makes a positive value negative", "5", 1, 0, 2, u'-', "-5", 2, 0, false},
        {"minus inside the text keeps the digit", "123", 1, 0, 2, u'-', "-123", 2, 0, false},
        {"minus makes a negative value positive", "-5", 2, 0, 2, u'-', "5", 1, 0, false},
        {"minus at position 0 of a negative value", "-5", 0, 0, 2, u'-', "5", 0, 0, false},
        {"minus on zero does nothing", "0", 1, 0, 2, u'-', "0", 1, 0, false},
        {"minus replaces an all-selected text", "5", 0, 1, 2, u'-', "5", 0, u'-', false},
        {"minus in an empty box is typed", "", 0, 0, 2, u'-', "", 0, u'-', false},
        {"nothing typed in front of the minus", "-5", 0, 0, 2, u'1', "-5", 0, 0, true},
        {"Ctrl+C in front of the minus", "-5", 0, 0, 2, kCtrlC, "-5", 0, 0, true},
        {"in front of the minus with a selection", "-5", 0, 1, 2, u'1', "-5", 0, u'1', false},
        {"separator jumps behind the existing one", "12,3", 1, 0, 2, u',', "12,3", 3, 0, false},
        {"full stop jumps too", "1,5", 0, 0, 2, u'.', "1,5", 2, 0, false},
        {"separator cuts what would exceed the decimals", "12345", 1, 0, 2, u',', "123", 1, u',', false},
        {"separator near the end cuts nothing", "12345", 3, 0, 2, u',', "12345", 3, u',', false},
        {"separator replaces an all-selected text", "12,34", 0, 5, 2, u',', "12,34", 0, u',', false},
        {"digit in the whole part is free", "12,34", 1, 0, 2, u'7', "12,34", 1, u'7', false},
        {"paste and cut pass", "12", 0, 0, 2, kCtrlV, "12", 0, kCtrlV, false},
        {"cut passes", "12", 0, 2, 2, kCtrlX, "12", 0, kCtrlX, false},
    };
    for (const Case& c : cases) {
        EditorState state{QString::fromUtf8(c.text), c.selStart, c.selLength};
        const KeyOutcome outcome = processKey(state, QChar(c.key), KeyRules{c.decimals, QLatin1Char(',')});
        EXPECT_EQ(state.text, QString::fromUtf8(c.newText)) << c.name;
        EXPECT_EQ(state.caret(), c.newCaret) << c.name;
        // A null key alone does not mean a refusal: a sign change or a jump also leaves nothing to
        // type, so the flag is compared separately.
        EXPECT_EQ(outcome.key, QChar(c.typed)) << c.name;
        EXPECT_EQ(outcome.refused, c.refused) << c.name;
    }
}

// The comma is turned into a full stop when that is the separator, but with ';' it has nothing to
// stand for and is refused.
TEST(NumEditKeys, ASeparatorOtherThanCommaOrFullStopCannotBeTyped) {
    EditorState state{"12", 2, 0};
    const KeyOutcome comma = processKey(state, QLatin1Char(','), KeyRules{2, QLatin1Char(';')});
    EXPECT_TRUE(comma.refused);
    EXPECT_TRUE(comma.key.isNull());
    EditorState dotted{"12", 2, 0};
    EXPECT_EQ(processKey(dotted, QLatin1Char(','), KeyRules{2, QLatin1Char('.')}).key, QLatin1Char('.'));
}
