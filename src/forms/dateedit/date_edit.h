#pragma once
#include "forms/dateedit/date_edit_keys.h"

#include <QCalendarWidget>
#include <QLineEdit>
#include <QPointer>

// The module's date field: a date typed as "dd/mm/yyyy" (with or without
// separators; see DateTyping for the rules) or picked from its calendar
// (the button at its right, Alt+Down or F4). Focused, it shows the mask
// "__/__/____"; left, the date, or nothing when it holds none. A field whose
// date is incomplete holds no date either, and shows what was typed.
//
// Entering it by Tab or by a click selects the whole date, so what is typed
// next replaces it; Ctrl+A does the same. Left and Right move between day,
// month and year, Up and Down change the one at the caret; Tab, Enter and
// Esc belong to the window. A paste goes in only as a whole date.
//
// A key or paste that is refused beeps and says why beside the field; left
// with an incomplete date, the field shows it in red and says so in its tool
// tip (texts in the module's language).
//
// Its value is the module's day count, platform::kNoDate when it holds no
// date. The calendar and the month names follow the widget's locale. The
// calendar has no editor of its own: a digit, a separator or a paste typed
// while it is open closes it and goes into the field under the same rules.
class DateEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DateEdit(QWidget* parent = nullptr);
    ~DateEdit() override;

    double date() const;        // platform::kNoDate when it holds no date
    void setDate(double days);  // not above zero: empty
    void clearDate();
    bool isEmpty() const;        // nothing typed at all
    bool isIncomplete() const;   // something typed, but not a whole date
    QString dateText() const;    // "dd/mm/yyyy"; empty when it holds no date
    QDate calendarDate() const;  // invalid when it holds no date

    // Opens the calendar under the field; the calendar shown, if any.
    void showCalendar();
    QCalendarWidget* calendar() const { return calendar_; }

signals:
    // The person changed the date (typed, pasted, stepped or picked).
    void dateEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The edit's caret and selection into the rules, when the person moved them.
    void pullSelection();
    // The rules' text, caret and selection into the edit.
    void push();
    void pasteText(const QString& text);
    void cutSelection();
    // Runs a change of the rules; beeps when refused, tells when the date changed.
    template <class Change>
    void edit(Change change);
    void showRefusal();
    // The red text and tool tip of a field left with an incomplete date.
    void markIncomplete();
    // A key typed into the open calendar: closes it and types into the field.
    bool takeFromCalendar(QKeyEvent* event);

    forms::dateedit::DateTyping typing_;
    QPointer<QCalendarWidget> calendar_;
    QString toolTipBeforeMark_;
    bool focusedByMouse_ = false;
};
