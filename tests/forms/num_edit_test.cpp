/*
 * Drives a real TNumEdit in a shown window through key clicks, mouse clicks, the clipboard and
 * focus changes, and reads back its text, drawing and value. Two representations are compared
 * throughout: text() is the raw number being edited, displayText() the formatted one with
 * thousands separators. Entering the edit rewrites and selects the text, keys and pastes then pass
 * the number rules, and leaving runs the range check, which can take the focus back. Refusals are
 * observed through the beep counter of the fixture.
 */
#include "forms/numedit/num_edit.h"
#include "platform/ui/beep.h"
#include "platform/ui/testing/scripted_modal.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A window with a numeric edit and a plain field to move the focus to; the
// beeps are counted.
class NumEditTest : public ::testing::Test {
protected:
    // The application object has to exist before the first widget. The window owns both fields as
    // their Qt parent, so edit and other are plain pointers that die with it. Showing the window
    // active gives the edit the focus, so tests start with an entered edit unless they call
    // leave().
    void SetUp() override {
        testApp();
        platform::ui::setBeepHook([this] { ++beeps; });
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        edit = new TNumEdit(window.get());
        edit->setObjectName("edtValor");
        other = new QLineEdit(window.get());
        layout->addWidget(edit);
        layout->addWidget(other);
        window->resize(200, 80);
        platform::ui::showActive(*window);
    }
    // The hook captures this fixture, so it must be gone before the fixture is destroyed.
    void TearDown() override { platform::ui::setBeepHook({}); }

    void type(const QString& keys) { QTest::keyClicks(edit, keys); }
    void key(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) { QTest::keyClick(edit, k, m); }
    void leave() { other->setFocus(Qt::TabFocusReason); }

    std::unique_ptr<QWidget> window;
    TNumEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    int beeps = 0;
};

}  // namespace

TEST_F(NumEditTest, StartsEmptyWithTwoDecimalsRightAlignedAndSeparators) {
    TNumEdit fresh;
    EXPECT_EQ(fresh.text(), "");
    EXPECT_EQ(fresh.Value(), 0);
    EXPECT_EQ(fresh.Decimals(), 2);
    EXPECT_EQ(fresh.Alignment(), TNumEdit::taRightJustify);
    EXPECT_TRUE(fresh.ShowSeparator());
    EXPECT_EQ(fresh.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    EXPECT_EQ(edit->text(), "0,00") << "the focused edit of a window that opens has been entered";
}

TEST_F(NumEditTest, EnteringRewritesTheTextAndSelectsItTypingFollowsTheRules) {
    edit->setFocus();
    EXPECT_EQ(edit->text(), "0,00");
    EXPECT_EQ(edit->selectedText(), "0,00");
    // The entered text is wholly selected, so the first digit replaces "0,00" instead of being
    // inserted into it.
    type("1234");
    EXPECT_EQ(edit->text(), "1234");
    type(".");
    EXPECT_EQ(edit->text(), "1234,") << "a full stop types the comma";
    type("56");
    EXPECT_EQ(edit->text(), "1234,56");
    EXPECT_EQ(beeps, 0);
    type("7");
    EXPECT_EQ(edit->text(), "1234,56") << "the decimal part is full";
    EXPECT_EQ(beeps, 1);
    type("x");
    EXPECT_EQ(beeps, 2);
    key(Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), "1234,5");
    // Home and one step right put the caret behind the 1, in the whole part, where a digit is
    // accepted whatever the decimals hold: "1234,5" becomes "19234,5".
    key(Qt::Key_Home);
    key(Qt::Key_Right);
    type("9");
    EXPECT_EQ(edit->text(), "19234,5");
    type(",");
    EXPECT_EQ(edit->cursorPosition(), 6) << "the separator key jumps behind the existing comma";
    EXPECT_DOUBLE_EQ(edit->Value(), 19234.5);
}

TEST_F(NumEditTest, MinusTogglesTheSignKeepingTheCaretOnItsDigit) {
    edit->setValue(5);
    edit->setFocus();
    key(Qt::Key_End);
    key(Qt::Key_Left);  // between "5," and "00"
    // The caret is at 3 in "5,00". The minus put in front moves it to 4, and removing the minus
    // brings it back to 3, so it stays beside the same digit.
    const int caret = edit->cursorPosition();
    key(Qt::Key_Minus);
    EXPECT_EQ(edit->text(), "-5,00");
    EXPECT_EQ(edit->cursorPosition(), caret + 1);
    key(Qt::Key_Minus);
    EXPECT_EQ(edit->text(), "5,00");
    EXPECT_EQ(edit->cursorPosition(), caret);
    key(Qt::Key_Minus);
    key(Qt::Key_Home);
    type("1");
    EXPECT_EQ(edit->text(), "-5,00") << "nothing is typed in front of the minus";
    EXPECT_EQ(beeps, 1);
    edit->selectAll();
    key(Qt::Key_Minus);
    EXPECT_EQ(edit->text(), "-") << "with all text selected the minus replaces it";
    EXPECT_EQ(edit->Value(), 0);
}

TEST_F(NumEditTest, WithoutDecimalsTheSeparatorBeeps) {
    edit->setDecimals(0);
    edit->setFocus();
    type("12,");
    EXPECT_EQ(edit->text(), "12");
    EXPECT_EQ(beeps, 1);
}

TEST_F(NumEditTest, NotFocusedItDrawsTheFormattedValueFocusedItShowsTheRawText) {
    edit->setValue(1234567.891);
    EXPECT_EQ(edit->text(), "1234567,89");
    EXPECT_EQ(edit->displayText(), "1.234.567,89");
    edit->setShowSeparator(false);
    EXPECT_EQ(edit->displayText(), "1234567,89");
    edit->setShowSeparator(true);
    edit->setFocus();
    EXPECT_EQ(edit->text(), "1234567,89");
    // Replaces the selected number with "1", which stays raw in text() after leaving while
    // displayText() already pads it to two decimals.
    type("1");
    leave();
    EXPECT_EQ(edit->text(), "1") << "leaving does not rewrite the text";
    EXPECT_EQ(edit->displayText(), "1,00");
    edit->setDecimals(3);
    EXPECT_EQ(edit->text(), "1,000") << "changing the decimals rewrites the text";
}

// A refused exit must not look like an exit: the focus comes back, OnExit does not run, and the
// user gets either the beep or, once a handler is set, OnOutOfRange. That is why the beep count
// stays at 1 after the second attempt.
TEST_F(NumEditTest, RangeCheckKeepsTheFocusAndRunsTheRangeEventInsteadOfTheBeep) {
    int outOfRange = 0, exits = 0;
    edit->OnExit = [&](QObject*) { ++exits; };
    edit->setMinValue(1);
    edit->setMaxValue(10);
    edit->setFocus();
    type("20");
    leave();
    EXPECT_EQ(QApplication::focusWidget(), edit) << "an out-of-range value keeps the focus";
    EXPECT_EQ(edit->selectedText(), "20,00") << "taking the focus back enters the edit again";
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(exits, 0);

    edit->OnOutOfRange = [&](QObject* sender) {
        EXPECT_EQ(sender, edit);
        ++outOfRange;
    };
    leave();
    EXPECT_EQ(outOfRange, 1);
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(QApplication::focusWidget(), edit);

    // Coming back selected the whole "20,00", so typing replaces it. 10 equals the upper limit and
    // passes, as the limits belong to the range.
    type("10");
    leave();
    EXPECT_EQ(QApplication::focusWidget(), other);
    EXPECT_EQ(exits, 1);
}

// Both limits at 0 switch the check off, so -1e9 passes. One limit other than 0 makes both count:
// with 0..5 the value -1 fails, and with 1..0 neither 0 nor 1 can pass.
TEST_F(NumEditTest, RangeBoundsTable) {
    struct Case {
        double min, max, value;
        bool passes;
    };
    const Case cases[] = {
        {0, 0, -1e9, true}, {1, 0, 0, false}, {1, 0, 1, false}, {0, 5, 0, true},     {0, 5, -1, false},
        {-5, 0, -5, true},  {-5, 0, 0, true}, {2, 3, 3, true},  {2, 3, 3.01, false},
    };
    for (const Case& c : cases) {
        edit->setMinValue(c.min);
        edit->setMaxValue(c.max);
        // With the check off, the focus can return to the edit and the value can be set without
        // the row's limits acting yet.
        edit->setMinValue(0);
        edit->setMaxValue(0);
        edit->setFocus();
        edit->setValue(c.value);
        edit->setMinValue(c.min);
        edit->setMaxValue(c.max);
        leave();
        EXPECT_EQ(QApplication::focusWidget() != edit, c.passes) << c.min << ".." << c.max << " " << c.value;
        // A failed row still holds the focus. Lifting the limits lets this second leave() succeed,
        // so that the next row starts from the other field.
        edit->setMinValue(0);
        edit->setMaxValue(0);
        leave();
    }
}

namespace {
// Columns of the widget's picture that hold dark (text) pixels.
std::pair<int, int> inkColumns(const QImage& image) {
    int first = -1, last = -1;
    for (int x = 3; x < image.width() - 3; ++x)
        for (int y = 3; y < image.height() - 3; ++y)
            if (qGray(image.pixel(x, y)) < 160) {
                if (first < 0) first = x;
                last = x;
                break;
            }
    return {first, last};
}
}  // namespace

TEST_F(NumEditTest, TheValueIsDrawnOnTheSideOfItsAlignment) {
    edit->setValue(42);
    leave();  // the formatted drawing of an edit without the focus
    // At a width of 200 the bounds below are columns 50 and 150, with the centre at 100 give or
    // take 6. "42,00" is short enough to lie clearly on one side.
    edit->resize(200, 24);
    const int width = edit->width();
    struct Case {
        TNumEdit::TAlignment alignment;
        const char* where;
    };
    for (const Case& c : {Case{TNumEdit::taLeftJustify, "left"}, Case{TNumEdit::taRightJustify, "right"},
                          Case{TNumEdit::taCenter, "centre"}}) {
        edit->setAlignment(c.alignment);
        const QImage picture = edit->grab().toImage();
        const auto [first, last] = inkColumns(picture);
        // Without this stop an empty picture would pass the left-aligned case, as -1 is below a
        // quarter of the width.
        ASSERT_GE(first, 0) << c.where << ": nothing drawn";
        if (c.alignment == TNumEdit::taLeftJustify) {
            EXPECT_LT(first, width / 4) << c.where;
        } else if (c.alignment == TNumEdit::taRightJustify) {
            EXPECT_GT(last, width * 3 / 4) << c.where;
        } else {
            EXPECT_NEAR((first + last) / 2, width / 2, 6) << c.where;
        }
    }
}

// The first click arrives while the other field has the focus and must keep the selection made on
// entering, which a plain line edit would lose to the caret placement. The second click finds the
// edit focused and drops the selection.
TEST_F(NumEditTest, AClickThatEntersTheEditSelectsAllAClickInsideOnlyMovesTheCaret) {
    edit->setValue(1234.5);
    leave();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(8, edit->height() / 2));
    EXPECT_EQ(QApplication::focusWidget(), edit);
    EXPECT_EQ(edit->selectedText(), "1234,50");
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 4, edit->height() / 2));
    EXPECT_EQ(edit->selectedText(), "");
}

TEST_F(NumEditTest, OnKeyPressRunsFirstAndMayChangeOrClearTheKey) {
    // The key comes by reference, so the handler's change is what the rules see: x goes on as 7
    // and is accepted, while 9 becomes null and is dropped without a beep.
    edit->OnKeyPress = [](QObject*, QChar& key) {
        if (key == QLatin1Char('x')) key = QLatin1Char('7');  // a shortcut key typed as a digit
        if (key == QLatin1Char('9')) key = QChar();
    };
    edit->setFocus();
    type("1x9");
    EXPECT_EQ(edit->text(), "17");
    EXPECT_EQ(beeps, 0) << "a cleared key is not refused";
}

TEST_F(NumEditTest, TypingStopsAtTheVisibleWidth) {
    edit->setDecimals(0);
    edit->setFixedWidth(40);
    edit->setFocus();
    type("123456789012345678901234567890");
    const QString typed = edit->text();
    // More than one digit must fit, or the checks below would hold for a nearly empty box. The
    // prefix check shows that no later digit slips in after one has been turned away.
    EXPECT_GT(typed.length(), 1);
    EXPECT_LT(typed.length(), 30);
    EXPECT_TRUE(QString("123456789012345678901234567890").startsWith(typed)) << typed.toStdString();
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(typed), edit->width());
}

TEST_F(NumEditTest, WhatTypingLeavesInTheBoxShowsWholeWhenTheBoxIsLeft) {
    // The drawn text carries thousands separators: it must fit too.
    edit->setDecimals(0);
    edit->setFixedWidth(60);
    edit->setFocus();
    type("123456789012345678901234567890");
    leave();
    // The limit on typing has to count characters that are not typed: 1234567 has seven, but is
    // drawn as 1.234.567 with nine. The 4 pixels are the room kept for the edges.
    EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->displayText()), edit->width() - 4)
        << edit->displayText().toStdString();
    EXPECT_GE(edit->widthFor(edit->displayText()), edit->fontMetrics().horizontalAdvance(edit->displayText()));
}

TEST_F(NumEditTest, PastingPutsInTheNumberTheTextHolds) {
    struct Case {
        const char* clipboard;
        int decimals;
        const char* before;  // all of it selected when pasting
        const char* after;
        bool beeps;
    };
    // With both signs present the last one is the decimal separator, so "1,234.56" and "1.234,56"
    // give the same number. A single sign depends on the decimals of the box: "1.234" is grouping
    // where there are none, but "1,234" is refused with two. Zero decimals may be dropped, "12,00"
    // to "12", whereas "12,5" would lose a digit and is refused.
    const Case cases[] = {
        {"R$ -12,5", 2, "0,00", "-12,5", false},
        {"1,234.56", 2, "0,00", "1234,56", false},
        {"1.234,56", 2, "0,00", "1234,56", false},
        {"1.234", 0, "0", "1234", false},
        {" 12.5 ", 2, "0,00", "12,5", false},
        {"1.234.567", 0, "0", "1234567", false},
        {"12,00", 0, "0", "12", false},
        {"abc", 2, "7,00", "7,00", true},
        {"1,234", 2, "7,00", "7,00", true},  // three decimals for a box of two
        {"2024-01-05", 0, "7", "7", true},   // not a number
        {"12,5", 0, "7", "7", true},         // decimals in a box without them
    };
    for (const Case& c : cases) {
        // Changing the decimals rewrites the text, so this has to come before the row's own text
        // is set.
        edit->setDecimals(c.decimals);
        edit->setFocus();
        edit->setText(QString::fromUtf8(c.before));
        edit->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
        // Counts from here, so that beeps of earlier rows are left out.
        beeps = 0;
        key(Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(edit->text(), QString::fromUtf8(c.after)) << c.clipboard;
        EXPECT_EQ(beeps, c.beeps ? 1 : 0) << c.clipboard;
    }
}

// The result of the insertion is judged, not just the pasted number: "34" at caret 2 of "12,5"
// gives "1234,5", but "-1" would put a minus in the middle and "0,1" at the end a second comma. A
// refused paste leaves the text as it was.
TEST_F(NumEditTest, APasteAtTheCaretMustLeaveATypableNumber) {
    edit->setFocus();
    edit->setText("12,5");
    edit->setCursorPosition(2);  // before the comma
    QGuiApplication::clipboard()->setText("34");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1234,5");
    EXPECT_EQ(edit->cursorPosition(), 4);
    QGuiApplication::clipboard()->setText("-1");
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1234,5") << "no minus sign inside the number";
    QGuiApplication::clipboard()->setText("0,1");
    key(Qt::Key_End);
    key(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "1234,5") << "no second decimal separator";
    EXPECT_EQ(beeps, 2);
    // Shift+Insert follows the same rules.
    edit->selectAll();
    QGuiApplication::clipboard()->setText("US$ 1,234.50");
    key(Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(edit->text(), "1234,5");
}

TEST_F(NumEditTest, TheContextMenuPastesThroughTheNumberRules) {
    edit->setFocus();
    edit->selectAll();
    QGuiApplication::clipboard()->setText("R$ -12,5");
    bool pasted = false;
    // Sending the event below does not return while the menu is open, so the paste is queued
    // beforehand and runs from the menu's own event loop. The action is matched by the start of
    // its text because Qt may append the shortcut, and closing the menu lets the test go on.
    QTimer::singleShot(0, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr);
        for (QAction* action : menu->actions())
            if (action->text().startsWith(QLineEdit::tr("&Paste"))) {
                action->trigger();
                pasted = true;
            }
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5), edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(edit, &event);
    EXPECT_TRUE(pasted);
    EXPECT_EQ(edit->text(), "-12,5");
}

TEST_F(NumEditTest, SelectAllAndUndoWorkFromTheKeyboard) {
    edit->setFocus();
    type("12");
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(edit->selectedText(), "12");
    // Without this break "12" and "3" could form one undo step, and Ctrl+Z would remove more than
    // the 3.
    key(Qt::Key_Home);  // moving the caret ends an undo step
    key(Qt::Key_End);
    type("3");
    EXPECT_EQ(edit->text(), "123");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12");
    key(Qt::Key_Home);
    key(Qt::Key_End);
    key(Qt::Key_Minus);
    EXPECT_EQ(edit->text(), "-12");
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "12") << "a sign change is undone too";
    EXPECT_EQ(beeps, 0) << "neither shortcut is a refused key";
}

TEST_F(NumEditTest, TheValueKeepsTwentySignificantDigits) {
    // Typing stops at the visible width, so the box must be wide enough for twenty digits.
    edit->setFixedWidth(400);
    edit->setDecimals(0);
    edit->setFocus();
    type("12345678901234567890");
    // The number has 20 digits and lies below 2^64, so a long double with a 64-bit mantissa holds
    // it exactly; a double with its 53 bits could not.
    EXPECT_EQ(edit->Value(), 12345678901234567890.0L);
    leave();
    EXPECT_EQ(edit->displayText(), "12.345.678.901.234.567.890");
    edit->setDecimals(2);
    edit->setValue(123456789012345678.9L);
    EXPECT_EQ(edit->text(), "123456789012345678,90");
    // Of these 22 digits the first twenty are kept and the closing 12 becomes 00.
    edit->setValue(1234567890123456789012.0L);
    EXPECT_EQ(edit->text(), "1234567890123456789000,00") << "digits past the twentieth read as zeros";
}
