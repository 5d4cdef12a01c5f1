// The date field driven by key and mouse events as a person drives it.
#include "forms/dateedit/date_edit.h"
#include "platform/core/day_count.h"
#include "platform/ui/beep.h"
#include "platform/ui/testing/scripted_modal.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>

namespace {

// A window with a field before the date, the date and a field after it.
class DateEditTest : public ::testing::Test {
protected:
    // Prepares the same start for each test: the date is 20/03/2026 and the focus is in the field
    // before it, so entering the date field is a step of the test itself.
    void SetUp() override {
        // Qt needs its application object before the first widget is created.
        testApp();
        platform::ui::setBeepHook([this] { ++beeps; });
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        before = new QLineEdit(window.get());
        edit = new DateEdit(window.get());
        after = new QLineEdit(window.get());
        layout->addWidget(before);
        layout->addWidget(edit);
        layout->addWidget(after);
        window->resize(200, 100);
        // The window must be active, otherwise the hasFocus() checks in the helpers would fail.
        platform::ui::showActive(*window);
        edit->setDate(platform::toDayCount(QDate(2026, 3, 20)));
        before->setFocus(Qt::OtherFocusReason);
    }
    // The hook captures this fixture, so it is removed before the fixture is destroyed.
    void TearDown() override { platform::ui::setBeepHook({}); }

    // Moves the focus back to the first field, so it also works when the date field was used
    // before. The helpers return void because ASSERT_TRUE requires it.
    void tabIn() {
        before->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_TRUE(edit->hasFocus());
    }
    // Clicks near the left edge at mid-height, over the text of the field.
    void clickIn() {
        before->setFocus(Qt::OtherFocusReason);
        QTest::mouseClick(edit, Qt::LeftButton, Qt::NoModifier, QPoint(20, edit->height() / 2));
        ASSERT_TRUE(edit->hasFocus());
    }
    // A single Tab must be enough: the focus has to be in the next field, not in another section
    // of the date.
    void tabOut() {
        QTest::keyClick(edit, Qt::Key_Tab);
        ASSERT_TRUE(after->hasFocus());
    }

    // Owns the window, which in turn owns the three fields as their Qt parent; the plain pointers
    // below do not own anything.
    std::unique_ptr<QWidget> window;
    QLineEdit* before = nullptr;
    DateEdit* edit = nullptr;
    QLineEdit* after = nullptr;
    int beeps = 0;
};

}  // namespace

TEST_F(DateEditTest, TypedDatesAfterATabOrAClickAreExactlyThoseDates) {
    struct Case {
        const char* label;
        bool byClick;
        bool selectAllFirst;
        const char* typed;
        const char* date;
    };
    const Case cases[] = {
        {"Tab, 31/01/2026 as the field shows it", false, false, "31/01/2026", "31/01/2026"},
        {"Tab, 05/11/2025", false, false, "05/11/2025", "05/11/2025"},
        {"click, 01022026", true, false, "01022026", "01/02/2026"},
        {"click, Ctrl+A, 15082026", true, true, "15082026", "15/08/2026"},
        {"Tab, 5/3/2026", false, false, "5/3/2026", "05/03/2026"},
    };
    for (const Case& c : cases) {
        // Restores the old date, so that a case cannot pass on what the previous one left behind.
        edit->setDate(platform::toDayCount(QDate(2026, 3, 20)));
        if (c.byClick) clickIn();
        else tabIn();
        if (c.selectAllFirst) QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        // Holds for Tab and for a click alike, which is why the typing that follows replaces the
        // whole old date.
        EXPECT_EQ(edit->selectedText(), "20/03/2026") << c.label << ": entering selects the whole date";
        QTest::keyClicks(edit, QString::fromLatin1(c.typed));
        tabOut();
        EXPECT_EQ(edit->dateText().toStdString(), c.date) << c.label;
        EXPECT_EQ(edit->text().toStdString(), c.date) << c.label;
        EXPECT_EQ(edit->date(), platform::toDayCount(QDate::fromString(c.date, "dd/MM/yyyy"))) << c.label;
    }
    // No key was refused in any case, including separators typed after a section had already
    // finished, as in 5/3/2026.
    EXPECT_EQ(beeps, 0);
}

TEST_F(DateEditTest, AnImpossibleDateIsRefusedWhereItIsTyped) {
    tabIn();
    // 31/0 can still become a date such as 31/01, so the single beep comes from the final 2.
    QTest::keyClicks(edit, "31/02");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edit->text(), "31/0_/____");
    tabOut();
    EXPECT_EQ(edit->date(), platform::kNoDate) << "an incomplete date is no date";
    EXPECT_EQ(edit->dateText(), "");
}

TEST_F(DateEditTest, AnErasedFieldIsEmptyAndStaysEmpty) {
    tabIn();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_Backspace);
    // While the field has the focus, an empty date shows the mask; after leaving, the text is
    // really empty.
    EXPECT_EQ(edit->text(), "__/__/____");
    tabOut();
    EXPECT_TRUE(edit->isEmpty());
    EXPECT_EQ(edit->text(), "");
    EXPECT_EQ(edit->date(), platform::kNoDate);
    // Passes through the field once more without typing, since entering and leaving must not
    // restore a remembered date.
    tabIn();
    tabOut();
    EXPECT_EQ(edit->date(), platform::kNoDate) << "the old date does not come back";
}

TEST_F(DateEditTest, ArrowsMoveBetweenDayMonthAndYearTabLeavesTheField) {
    tabIn();
    // Entering selects the whole date, so the first Right goes to the day and the next ones to the
    // month and the year.
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->selectedText(), "20");
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->selectedText(), "03");
    QTest::keyClick(edit, Qt::Key_Right);
    EXPECT_EQ(edit->selectedText(), "2026");
    QTest::keyClick(edit, Qt::Key_Left);
    EXPECT_EQ(edit->selectedText(), "03");
    // The month is selected at this point, so Up changes 03 to 04 and keeps day and year.
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->text(), "20/04/2026");
    QTest::keyClick(edit, Qt::Key_Tab);
    EXPECT_TRUE(after->hasFocus()) << "one Tab leaves the field";
    QTest::keyClick(after, Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(edit->hasFocus());
}

TEST_F(DateEditTest, PastingTakesOnlyAWholeDate) {
    tabIn();
    QGuiApplication::clipboard()->setText("2025-11-05");
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "05/11/2025");
    QGuiApplication::clipboard()->setText("31/02/2026");
    // The refused paste beeps once and leaves the date of the first paste in place.
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "05/11/2025");
    EXPECT_EQ(beeps, 1);
}

TEST_F(DateEditTest, TheCalendarPicksADateInTheFieldsLanguage) {
    // Set before the calendar is opened, so that month names and the first day of the week can
    // follow it.
    edit->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    tabIn();
    QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
    QCalendarWidget* calendar = edit->calendar();
    ASSERT_TRUE(calendar);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), QDate(2026, 3, 20));
    EXPECT_EQ(calendar->locale().monthName(1), "janeiro");
    EXPECT_EQ(calendar->firstDayOfWeek(), Qt::Sunday);
    // This just moves the calendar's selection; the Return sent to the day view below is what
    // picks the date.
    calendar->setSelectedDate(QDate(2026, 3, 27));
    // The object name Qt gives to the table of days inside QCalendarWidget.
    auto* days = calendar->findChild<QTableView*>("qt_calendar_calendarview");
    ASSERT_TRUE(days);
    QTest::keyClick(days, Qt::Key_Return);
    // Accepts both ways of closing: the calendar may be gone or merely hidden.
    EXPECT_TRUE(!edit->calendar() || !edit->calendar()->isVisible()) << "picking closes the calendar";
    EXPECT_EQ(edit->dateText(), "27/03/2026");
}

namespace {

// Types one key at a time into whatever has the focus, as a keyboard does.
void typeIntoFocus(const QString& keys) {
    // The focus is looked up for each key, because an earlier key may have moved it.
    for (const QChar key : keys) QTest::keyClick(QApplication::focusWidget(), key.toLatin1());
}

// Returns null when there is no calendar, so callers assert on it before sending keys.
QTableView* calendarDays(DateEdit* edit) {
    return edit->calendar() ? edit->calendar()->findChild<QTableView*>("qt_calendar_calendarview") : nullptr;
}

}  // namespace

TEST_F(DateEditTest, ADateTypedIntoTheCalendarIsThatDateHoweverTheCalendarWasOpened) {
    enum class Opened { F4, AltDown, Button };
    struct Case {
        const char* label;
        Opened opened;
        const char* typed;
        const char* date;
    };
    const Case cases[] = {
        {"F4, 15032026", Opened::F4, "15032026", "15/03/2026"},
        {"Alt+Down, 15/03/2026", Opened::AltDown, "15/03/2026", "15/03/2026"},
        {"the button, 5/3/2026", Opened::Button, "5/3/2026", "05/03/2026"},
        {"F4, 29022024", Opened::F4, "29022024", "29/02/2024"},
    };
    for (const Case& c : cases) {
        edit->setDate(platform::toDayCount(QDate(2026, 3, 20)));
        tabIn();
        if (c.opened == Opened::F4) QTest::keyClick(edit, Qt::Key_F4);
        if (c.opened == Opened::AltDown) QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        if (c.opened == Opened::Button) {
            auto* button = edit->findChild<QToolButton*>();
            ASSERT_TRUE(button) << c.label;
            QTest::mouseClick(button, Qt::LeftButton);
        }
        ASSERT_TRUE(calendarDays(edit)) << c.label;
        ASSERT_TRUE(edit->calendar()->isVisible()) << c.label;
        // The first character goes to the calendar, which must close and hand it to the field; the
        // rest is typed wherever the focus then is. For 15032026 the calendar gets the 1 and the
        // field the remaining 5032026, and no digit may be lost.
        QTest::keyClick(calendarDays(edit), c.typed[0]);
        EXPECT_TRUE(!edit->calendar() || !edit->calendar()->isVisible()) << c.label << ": typing closes the calendar";
        EXPECT_EQ(QApplication::focusWidget(), edit) << c.label;
        typeIntoFocus(QString::fromLatin1(c.typed + 1));
        // Return after a complete date must leave that date as typed.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        tabOut();
        EXPECT_EQ(edit->dateText().toStdString(), c.date) << c.label;
        EXPECT_EQ(edit->text().toStdString(), c.date) << c.label;
        EXPECT_FALSE(edit->isIncomplete()) << c.label;
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(DateEditTest, AnImpossibleDateTypedIntoTheCalendarIsRefusedVisibly) {
    tabIn();
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(calendarDays(edit));
    QTest::keyClick(calendarDays(edit), '3');
    // With the 3 from the calendar, the 1 completes day 31, the 0 starts the month and the 2 is
    // refused, giving one beep.
    typeIntoFocus("102");
    EXPECT_EQ(beeps, 1);
    EXPECT_EQ(edit->text(), "31/0_/____") << "the refused digit changes nothing";
    EXPECT_EQ(QToolTip::text(), "Recusado: não forma uma data válida (dd/mm/aaaa).") << "the refusal is shown";
    // Unlike an erased field, an incomplete one keeps its partial text after leaving and is
    // marked, while its date counts as none.
    tabOut();
    EXPECT_EQ(edit->date(), platform::kNoDate) << "never the calendar's minimum, 01/01/1900";
    EXPECT_TRUE(edit->isIncomplete());
    EXPECT_EQ(edit->text(), "31/0_/____");
    EXPECT_EQ(edit->toolTip(), "Data incompleta");
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::red));
    tabIn();
    // Entering selected the whole text, so these digits replace the partial date from the start.
    QTest::keyClicks(edit, "31032026");
    tabOut();
    EXPECT_EQ(edit->dateText(), "31/03/2026");
    EXPECT_NE(edit->palette().color(QPalette::Text), QColor(Qt::red)) << "a whole date is no longer marked";
    EXPECT_NE(edit->toolTip(), "Data incompleta");
}

TEST_F(DateEditTest, TheCalendarTakesAPasteAsTheFieldDoesAndAClickPicksADay) {
    tabIn();
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(calendarDays(edit));
    QGuiApplication::clipboard()->setText("2025-11-05");
    // Sent to the day view, not the field, so the calendar has to pass the paste on.
    QTest::keyClick(calendarDays(edit), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "05/11/2025");

    QGuiApplication::clipboard()->setText("31/02/2026");
    QTest::keyClick(edit, Qt::Key_F4);
    ASSERT_TRUE(calendarDays(edit));
    QTest::keyClick(calendarDays(edit), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(edit->text(), "05/11/2025") << "an impossible date is refused";
    EXPECT_EQ(beeps, 1);

    QTest::keyClick(edit, Qt::Key_F4);
    QTableView* days = calendarDays(edit);
    ASSERT_TRUE(days);
    // The cell of the 12th: row and column from the view's model.
    QModelIndex twelfth;
    // The outer loop stops at the first match; a valid index is the sign that it was found.
    for (int row = 0; row < days->model()->rowCount() && !twelfth.isValid(); ++row)
        for (int column = 0; column < days->model()->columnCount(); ++column) {
            const QModelIndex index = days->model()->index(row, column);
            // The row limit keeps to the upper weeks, so a 12 from the following month's days at
            // the bottom cannot match.
            if (index.data().toString() == "12" && row < 4) twelfth = index;
        }
    ASSERT_TRUE(twelfth.isValid());
    // visualRect() gives viewport coordinates, so the click has to go to the viewport. The
    // calendar shows November 2025 from the pasted date, hence 12/11/2025.
    QTest::mouseClick(days->viewport(), Qt::LeftButton, Qt::NoModifier, days->visualRect(twelfth).center());
    EXPECT_EQ(edit->dateText(), "12/11/2025");
}
