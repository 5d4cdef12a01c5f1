// The date edit's typing rules, without a window: what a person types is the
// date the field holds, or it is refused where it is typed.
#include "forms/dateedit/date_edit_keys.h"

#include <gtest/gtest.h>

using forms::dateedit::DateTyping;

namespace {

// Keys: digits and separators are typed; L/R Left/Right, U/N Up/Down,
// B Backspace, D Delete, E leaving the field.
int press(DateTyping& typing, const char* keys) {
    // Counts the keys whose call returned false. Moving between sections and leaving give no
    // result, so they never count as refused.
    int refused = 0;
    for (const char* k = keys; *k; ++k) {
        bool accepted = true;
        switch (*k) {
            case 'L':
                typing.moveSection(-1);
                break;
            case 'R':
                typing.moveSection(1);
                break;
            case 'U':
                accepted = typing.step(1);
                break;
            case 'N':
                accepted = typing.step(-1);
                break;
            case 'B':
                accepted = typing.backspace();
                break;
            case 'D':
                accepted = typing.deleteForward();
                break;
            case 'E':
                typing.leave();
                break;
            default:
                // Any other character goes to type(), even a lower-case letter, which is how the
                // table tests a refused letter. The capitals handled above cannot be typed through
                // this helper.
                accepted = typing.type(QLatin1Char(*k));
                break;
        }
        refused += accepted ? 0 : 1;
    }
    return refused;
}

DateTyping entered(const char* date, int selStart, int selLength) {
    DateTyping typing;
    // An empty string does not parse and gives an invalid QDate, which is how a case starts with
    // an empty field.
    typing.setDate(QDate::fromString(QString::fromLatin1(date), QStringLiteral("dd/MM/yyyy")));
    typing.enter();
    // Set last, so that the case's own selection applies rather than one left by enter().
    typing.setSelection(selStart, selLength);
    return typing;
}

}  // namespace

TEST(DateTyping, WhatIsTypedIsTheDate) {
    struct Case {
        const char* label;
        const char* before;  // the field's date when entered ("" for none)
        // Positions in dd/MM/yyyy: the day is at 0 to 1, the month at 3 to 4, the year at 6 to 9.
        // So 3, 2 selects the month, 6, 4 the year, 0, 10 everything, and length 0 is a bare
        // caret.
        int selStart, selLength;
        const char* keys;
        const char* mask;  // what the field shows afterwards
        int refused;
    };
    // A digit is refused as soon as no valid date can follow from it. In 29022025 the day and
    // month pass because the year is still open, 202 could still become 2024, and the final 5 is
    // refused, leaving 29/02/202_. In 532026 the 5 cannot begin a two-digit day nor the 3 a
    // two-digit month, so both sections finish at once as 05 and 03. What was typed before wins
    // over the new key, but a section left over from the old date is emptied instead: 31 typed
    // over 20/02/2026 gives 31/__/2026.
    const Case cases[] = {
        // The three of the report window: Tab in (day selected), typed as shown;
        // a click (whole date selected) and digits without separators.
        {"day selected, 31/01/2026 as shown", "20/03/2026", 0, 2, "31/01/2026", "31/01/2026", 0},
        {"day selected, 05/11/2025 as shown", "20/03/2026", 0, 2, "05/11/2025", "05/11/2025", 0},
        {"whole date selected, 01022026", "20/03/2026", 0, 10, "01022026", "01/02/2026", 0},
        {"whole date selected, 31/01/2026", "20/03/2026", 0, 10, "31/01/2026", "31/01/2026", 0},
        {"empty field", "", 0, 0, "15082026", "15/08/2026", 0},
        {"single-digit day and month with separators", "20/03/2026", 0, 10, "5/3/2026", "05/03/2026", 0},
        {"a day from 4 and a month from 2 are one digit", "20/03/2026", 0, 10, "532026", "05/03/2026", 0},
        {"dots and dashes separate too", "20/03/2026", 0, 10, "7.4-2026", "07/04/2026", 0},
        {"two-digit year ended by leaving", "20/03/2026", 0, 10, "010326E", "01/03/2026", 0},
        {"a day ended by leaving keeps the month and year", "20/03/2026", 0, 2, "5E", "05/03/2026", 0},
        // Impossible dates are refused where typed; nothing turns into another date.
        {"31/02 refused at the month", "20/03/2026", 0, 10, "3102", "31/0_/____", 1},
        {"30/02 refused at the month", "", 0, 0, "3002", "30/0_/____", 1},
        {"31/04 refused at the month", "", 0, 0, "3104", "31/0_/____", 1},
        {"29/02/2025 refused at the year's last digit", "", 0, 0, "29022025", "29/02/202_", 1},
        {"29/02/2024 is a date", "", 0, 0, "29022024", "29/02/2024", 0},
        {"day 00 refused", "", 0, 0, "00", "0_/__/____", 1},
        {"day 32 refused", "", 0, 0, "32", "3_/__/____", 1},
        {"month 13 refused", "", 0, 0, "0113", "01/1_/____", 1},
        {"month 00 refused", "", 0, 0, "0100", "01/0_/____", 1},
        {"year before 1900 refused", "", 0, 0, "01011899", "01/01/189_", 1},
        {"year starting with 0 refused", "", 0, 0, "01010", "01/01/____", 1},
        {"a letter is refused", "20/03/2026", 0, 10, "a", "20/03/2026", 1},
        {"past the year's end refused", "", 0, 0, "010120261", "01/01/2026", 1},
        {"separator at the year's end does nothing", "", 0, 0, "01012026/", "01/01/2026", 0},
        // A section the person did not touch gives way to one typed.
        {"typed day 31 empties an untouched February", "20/02/2026", 0, 2, "31", "31/__/2026", 0},
        {"then the month is typed", "20/02/2026", 0, 2, "3101", "31/01/2026", 0},
        {"typed 29/02 empties an untouched common year", "20/03/2025", 0, 10, "R2902", "29/02/____", 0},
        // Erasing, moving, stepping.
        {"select all and erase", "20/03/2026", 0, 10, "B", "__/__/____", 0},
        {"select all and delete", "20/03/2026", 0, 10, "D", "__/__/____", 0},
        {"Right from the whole date goes to the day, then the month", "20/03/2026", 0, 10, "RR07", "20/07/2026", 0},
        {"Left from the whole date goes to the year", "20/03/2026", 0, 10, "L2025", "20/03/2025", 0},
        {"Left from the day stays on the day", "20/03/2026", 0, 2, "L15", "15/03/2026", 0},
        {"Up on the day crosses into the next month", "31/01/2026", 0, 2, "U", "01/02/2026", 0},
        {"Down on the month", "31/03/2026", 3, 2, "N", "28/02/2026", 0},
        {"Up on the year", "29/02/2024", 6, 4, "U", "28/02/2025", 0},
        {"Up on an incomplete date is refused", "", 0, 0, "31U", "31/__/____", 1},
        {"backspace then a digit overwrites at the caret", "20/03/2026", 5, 0, "B4", "20/04/2026", 0},
        {"a digit at the caret of an untouched section starts it afresh", "20/03/2026", 4, 0, "11", "20/11/2026", 0},
        {"backspace at the start does nothing", "20/03/2026", 0, 0, "B", "20/03/2026", 1},
    };
    for (const Case& c : cases) {
        DateTyping typing = entered(c.before, c.selStart, c.selLength);
        const int refused = press(typing, c.keys);
        EXPECT_EQ(typing.text().toStdString(), c.mask) << c.label;
        EXPECT_EQ(refused, c.refused) << c.label;
        // A mask with gaps does not parse and gives an invalid QDate, the same value that
        // value_or() supplies when there is no date. One comparison thus covers complete and
        // incomplete results.
        const QDate expected = QDate::fromString(QString::fromLatin1(c.mask), QStringLiteral("dd/MM/yyyy"));
        EXPECT_EQ(typing.date().value_or(QDate()), expected) << c.label << ": a complete mask is the date";
    }
}

TEST(DateTyping, FinishingASectionSelectsTheNext) {
    DateTyping typing = entered("20/03/2026", 0, 10);
    ASSERT_EQ(press(typing, "31"), 0);
    // The second digit completes the day, so the selection moves to the month at 3, length 2,
    // without a separator.
    EXPECT_EQ(typing.selStart(), 3);
    EXPECT_EQ(typing.selLength(), 2);
    // The day has already finished by itself, so the slash must not skip the month: 01 still lands
    // there and the year is selected next.
    ASSERT_EQ(press(typing, "/01"), 0);
    EXPECT_EQ(typing.selStart(), 6);
    EXPECT_EQ(typing.selLength(), 4);
    ASSERT_EQ(press(typing, "2026"), 0);
    // After the last digit there is no next section; the caret rests behind the text with nothing
    // selected.
    EXPECT_EQ(typing.selStart(), DateTyping::kLength);
    EXPECT_EQ(typing.selLength(), 0);
}

TEST(DateTyping, AnErasedOrIncompleteDateIsNoDate) {
    DateTyping typing = entered("20/03/2026", 0, 10);
    // The whole date is selected, so one Backspace clears all three sections.
    press(typing, "B");
    EXPECT_TRUE(typing.isEmpty());
    EXPECT_FALSE(typing.date());
    press(typing, "1503E");  // day and month, no year
    EXPECT_FALSE(typing.isEmpty());
    EXPECT_FALSE(typing.date());
    // The argument replaces the underscore as the filler, so the four missing digits of the year
    // come out as four blanks.
    EXPECT_EQ(typing.text(QLatin1Char(' ')), "15/03/    ");
}

TEST(DateTyping, APasteGoesInOnlyAsAWholeDate) {
    struct Case {
        const char* pasted;
        const char* mask;  // "" when refused (the field keeps 20/03/2026)
    };
    // Accepted forms are day first with separators, eight bare digits, and year first with dashes;
    // surrounding blanks are ignored. A two-digit year is refused here, although typing one and
    // leaving the field completes it.
    const Case cases[] = {
        {"05/11/2025", "05/11/2025"},
        {" 05112025 ", "05/11/2025"},
        {"5.11.2025", "05/11/2025"},
        {"2025-11-05", "05/11/2025"},
        {"31/02/2026", ""},
        {"05/11/25", ""},
        {"hoje", ""},
        {"01/01/1899", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        // A fresh field for each case, so a refused paste can be compared with the untouched
        // 20/03/2026.
        DateTyping typing = entered("20/03/2026", 0, 10);
        const bool accepted = typing.paste(QString::fromLatin1(c.pasted));
        // An empty mask marks a case that must be refused.
        EXPECT_EQ(accepted, *c.mask != 0) << c.pasted;
        EXPECT_EQ(typing.text().toStdString(), *c.mask ? c.mask : "20/03/2026") << c.pasted;
    }
}
