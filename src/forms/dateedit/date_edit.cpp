/*
 * A line edit for dates in which typing_ holds the text, selection and typing rules, while the
 * widget carries them to and from the screen. An edit pulls the caret from the line edit, lets
 * typing_ accept or refuse the change, pushes the result back and emits dateEdited when the
 * outcome differs. Keys, paste, the context menu and keys typed over the pop-up calendar take this
 * path; a day picked in the calendar is set directly. Entering and leaving the field are reported
 * to typing_ too, except when the focus change concerns the whole window.
 */
#include "forms/dateedit/date_edit.h"

#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/beep.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/tool_icons.h"

#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QScreen>
#include <QTableView>
#include <QToolTip>
#include <array>
#include <memory>

using forms::dateedit::DateTyping;

namespace {

// The enumerators index the text table in said(), so their order must match its rows.
enum class Said { Refused, Incomplete };

// In Portuguese, Spanish and English, as the module's language chooses.
QString said(Said what) {
    static const std::array<std::array<const char*, 3>, 2> texts{{
        {"Recusado: não forma uma data válida (dd/mm/aaaa).", "Rechazado: no forma una fecha válida (dd/mm/aaaa).",
         "Refused: that does not make a valid date (dd/mm/yyyy)."},
        {"Data incompleta", "Fecha incompleta", "Incomplete date"},
    }};
    const int language = platform::i18n::LanguageDispatcher::main().activeLanguage();
    // Languages 1 to 3 select columns 0 to 2, so 2 gives Spanish; any other number falls back to
    // Portuguese.
    const int index = language >= 1 && language <= 3 ? language - 1 : 0;
    return QString::fromUtf8(texts[std::size_t(what)][std::size_t(index)]);
}

bool isDateKey(const QString& text) {
    if (text.size() != 1) return false;
    const QChar c = text.at(0);
    return c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char('.') || c == QLatin1Char('-');
}

}  // namespace

DateEdit::DateEdit(QWidget* parent) : QLineEdit(parent) {
    setAcceptDrops(false);  // dropped text would skip the typing rules
    // Composed input would arrive outside keyPressEvent and so miss the typing rules.
    setAttribute(Qt::WA_InputMethodEnabled, false);
    QAction* pick = addAction(platform::ui::calendarIcon(), QLineEdit::TrailingPosition);
    pick->setObjectName(QStringLiteral("calendarButton"));
    pick->setToolTip(QStringLiteral("Calendário (Alt+Seta para baixo)"));
    connect(pick, &QAction::triggered, this, [this] { showCalendar(); });
    push();
}

DateEdit::~DateEdit() { delete calendar_.data(); }

// An empty field and an incomplete date both give kNoDate; isIncomplete() tells them apart.
double DateEdit::date() const {
    const auto date = typing_.date();
    return date ? platform::toDayCount(*date) : platform::kNoDate;
}

// Zero, negative values and NaN all clear the field. No dateEdited is emitted, so code that sets a
// date does not trigger its own listener.
void DateEdit::setDate(double days) {
    if (days > 0) typing_.setDate(platform::dateFromDayCount(days));
    else typing_.clear();
    if (hasFocus()) typing_.selectAll();
    push();
}

void DateEdit::clearDate() { setDate(platform::kNoDate); }

bool DateEdit::isEmpty() const { return typing_.isEmpty(); }

bool DateEdit::isIncomplete() const { return !typing_.isEmpty() && !typing_.date(); }

QDate DateEdit::calendarDate() const { return typing_.date().value_or(QDate()); }

QString DateEdit::dateText() const {
    const auto date = typing_.date();
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

// Clicks, Home, End and Shift with the arrows move the caret in the line edit without typing_
// knowing. This brings typing_ up to date before it changes anything; without a selection, the
// caret counts as a selection of length 0.
void DateEdit::pullSelection() {
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? int(selectedText().length()) : 0;
    if (start != typing_.selStart() || length != typing_.selLength()) typing_.setSelection(start, length);
}

// With focus the field shows the working text. Without focus it shows a complete date as
// dd/MM/yyyy, an incomplete one as typed, and nothing when empty. setText() moves the caret and
// drops the selection, so both are restored afterwards, and only with focus.
void DateEdit::push() {
    QString shown;
    if (hasFocus()) shown = typing_.text();
    else if (!typing_.isEmpty()) shown = typing_.date() ? dateText() : typing_.text();
    if (text() != shown) setText(shown);
    markIncomplete();
    if (!hasFocus()) return;
    if (typing_.selLength() > 0) setSelection(typing_.selStart(), typing_.selLength());
    else setCursorPosition(typing_.selStart());
}

template <class Change>
void DateEdit::edit(Change change) {
    // Must run before the change, which acts on the selection typing_ holds.
    pullSelection();
    const QDate before = calendarDate();
    const bool wasEmpty = typing_.isEmpty();
    const bool accepted = change();
    // Needed after a refusal too, because a change may have taken part of its input before it
    // failed.
    push();
    if (!accepted) showRefusal();
    // Emptiness is compared as well, because going from empty to incomplete leaves calendarDate()
    // invalid both times. Going from one incomplete text to another emits nothing.
    if (calendarDate() != before || typing_.isEmpty() != wasEmpty) emit dateEdited();
}

void DateEdit::showRefusal() {
    platform::ui::beep();
    QToolTip::showText(mapToGlobal(QPoint(0, height())), said(Said::Refused), this);
}

void DateEdit::markIncomplete() {
    // The property remembers whether the mark is on. Without the early return, a second push()
    // while marked would save the "incomplete" tip as the original one and lose the real tip.
    const bool marked = property("incompleteShown").toBool();
    const bool incomplete = !hasFocus() && isIncomplete();
    if (marked == incomplete) return;
    setProperty("incompleteShown", incomplete);
    if (incomplete) {
        toolTipBeforeMark_ = toolTip();
        QPalette red = palette();
        red.setColor(QPalette::Text, Qt::red);
        setPalette(red);
        setToolTip(said(Said::Incomplete));
    } else {
        // A default palette drops the field's own colours, so the inherited ones apply again.
        setPalette(QPalette());
        setToolTip(toolTipBeforeMark_);
    }
}

void DateEdit::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Keys on the numeric keypad carry an extra modifier; removing it lets them match like the
    // ordinary ones.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab || key == Qt::Key_Return || key == Qt::Key_Enter ||
        key == Qt::Key_Escape) {
        event->ignore();  // the window's
        return;
    }
    if ((key == Qt::Key_Down && modifiers == Qt::AltModifier) || (key == Qt::Key_F4 && modifiers == Qt::NoModifier)) {
        showCalendar();
        return;
    }
    if (event->matches(QKeySequence::SelectAll))
        return edit([this] {
            typing_.selectAll();
            return true;
        });
    // Copying changes nothing, so it needs no edit().
    if (event->matches(QKeySequence::Copy)) return copy();
    if (event->matches(QKeySequence::Cut)) return cutSelection();
    if (event->matches(QKeySequence::Paste)) return pasteText(QGuiApplication::clipboard()->text());
    if (modifiers == Qt::NoModifier) {
        switch (key) {
            case Qt::Key_Left:
                return edit([this] {
                    // Moving between sections counts as accepted, so it never beeps.
                    typing_.moveSection(-1);
                    return true;
                });
            case Qt::Key_Right:
                return edit([this] {
                    typing_.moveSection(1);
                    return true;
                });
            case Qt::Key_Up:
                return edit([this] { return typing_.step(1); });
            case Qt::Key_Down:
                return edit([this] { return typing_.step(-1); });
            case Qt::Key_Backspace:
                return edit([this] { return typing_.backspace(); });
            case Qt::Key_Delete:
                return edit([this] { return typing_.deleteForward(); });
            default:
                break;
        }
    }
    const QString typed = event->text();
    // Combinations with Ctrl, Alt or Meta are not text; they fall through to the end and stay
    // available to the window.
    if (!typed.isEmpty() && !(modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) &&
        typed.at(0).isPrint()) {
        return edit([&] {
            // Stops at the first refused character; nothing here takes back the ones before it.
            for (const QChar c : typed)
                if (!typing_.type(c)) return false;
            return true;
        });
    }
    // Moving the caret and selecting with Shift, Home and End are the line
    // edit's; the rules read them before the next key.
    if (key == Qt::Key_Home || key == Qt::Key_End ||
        ((key == Qt::Key_Left || key == Qt::Key_Right) && modifiers == Qt::ShiftModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    // The remaining keys go to the parent and not to QLineEdit, whose own handling of Ctrl+Z would
    // change the text behind typing_.
    event->ignore();
}

void DateEdit::pasteText(const QString& pasted) {
    if (isReadOnly()) return;
    edit([&] { return typing_.paste(pasted); });
}

void DateEdit::cutSelection() {
    // Makes the length test and the backspace below use the same selection that copy() takes from
    // the line edit. With nothing selected, it stops before the backspace.
    pullSelection();
    if (typing_.selLength() == 0) return;
    copy();
    edit([this] { return typing_.backspace(); });
}

void DateEdit::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    // When only the window gains or loses focus, typing_ is left alone, so a half-typed date and
    // its selection survive the switch.
    if (platform::ui::isWindowLevelFocusChange(event->reason())) {
        push();
        return;
    }
    typing_.enter();
    typing_.selectAll();
    // The mouse press that follows would put the caret under the pointer and undo the selection;
    // this flag lets mousePressEvent() select again.
    focusedByMouse_ = event->reason() == Qt::MouseFocusReason;
    push();
}

void DateEdit::focusOutEvent(QFocusEvent* event) {
    if (!platform::ui::isWindowLevelFocusChange(event->reason())) {
        // leave() can change what the text amounts to, so the date is compared around it.
        const QDate before = calendarDate();
        typing_.leave();
        if (calendarDate() != before) emit dateEdited();
    }
    QLineEdit::focusOutEvent(event);
    // Comes last, when the focus is gone, so the field takes its unfocused form and an incomplete
    // date turns red.
    push();
}

void DateEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    // The click that enters the field selects the whole date, as Tab does.
    if (focusedByMouse_) {
        focusedByMouse_ = false;
        typing_.selectAll();
        push();
    }
}

void DateEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the desktop's selection: as a date too.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection()) {
        // Returns without calling the base class, which would insert the raw text itself.
        pasteText(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void DateEdit::mouseDoubleClickEvent(QMouseEvent* event) {
    // A double click selects the day, the month or the year under the pointer.
    typing_.selectSection(typing_.sectionAt(cursorPositionAt(event->position().toPoint())));
    push();
}

void DateEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // Every item that changes the text goes through the typing rules.
    for (QAction* action : menu->actions()) {
        // Items are recognised by the object names Qt gives them; one not listed here, such as
        // Copy, keeps its own action.
        const QString name = action->objectName();
        if (name == QLatin1String("edit-undo") || name == QLatin1String("edit-redo")) {
            // The line edit's history knows only its raw text, not the state in typing_.
            action->setVisible(false);
            continue;
        }
        std::function<void()> replacement;
        if (name == QLatin1String("edit-cut")) replacement = [this] { cutSelection(); };
        if (name == QLatin1String("edit-paste"))
            replacement = [this] { pasteText(QGuiApplication::clipboard()->text()); };
        if (name == QLatin1String("edit-delete"))
            replacement = [this] { edit([this] { return typing_.backspace(); }); };
        if (name == QLatin1String("select-all"))
            replacement = [this] {
                edit([this] {
                    typing_.selectAll();
                    return true;
                });
            };
        if (!replacement) continue;
        // Removes Qt's own handler; otherwise the raw change would run as well as the replacement.
        action->disconnect();
        connect(action, &QAction::triggered, this, replacement);
    }
    // Blocks until the menu closes, so the unique_ptr keeps the actions alive while one of them
    // runs.
    menu->exec(event->globalPos());
}

void DateEdit::showCalendar() {
    if (!isEnabled() || isReadOnly()) return;
    // Removes an earlier pop-up first, so the field has at most one.
    delete calendar_.data();
    auto* calendar = new QCalendarWidget(this);
    calendar_ = calendar;
    calendar->setObjectName(QStringLiteral("calendario"));
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    // A pop-up is a window of its own: it takes the field's language.
    calendar->setLocale(locale());
    calendar->setFirstDayOfWeek(locale().firstDayOfWeek());
    calendar->setGridVisible(true);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setMinimumDate(QDate(DateTyping::kFirstYear, 1, 1));
    // Its own editor would turn a date it cannot read into its minimum;
    // dates typed there go into the field instead (see takeFromCalendar).
    calendar->setDateEditEnabled(false);
    // Key presses reach the calendar's inner table, not the calendar widget, so the filter has to
    // sit there.
    if (auto* days = calendar->findChild<QTableView*>()) days->installEventFilter(this);
    const QDate shown = calendarDate().isValid() ? calendarDate() : platform::localNow().date();
    calendar->setSelectedDate(shown);
    // Emits dateEdited even when the picked day equals the old one, unlike edit().
    const auto pick = [this, calendar](QDate picked) {
        typing_.setDate(picked);
        typing_.selectAll();
        calendar->close();
        setFocus(Qt::PopupFocusReason);
        push();
        emit dateEdited();
    };
    connect(calendar, &QCalendarWidget::clicked, this, pick);
    connect(calendar, &QCalendarWidget::activated, this, pick);
    calendar->adjustSize();
    QPoint place = mapToGlobal(QPoint(0, height()));
    if (const QScreen* screen = this->screen()) {
        const QRect area = screen->availableGeometry();
        // Keeps the pop-up on the screen: with an area from 0 to 1919 and a calendar 250 wide, a
        // field at 1800 gives 1669. The inner max keeps the upper bound from falling below the
        // lower one, which std::clamp requires.
        place.setX(std::clamp(place.x(), area.left(), std::max(area.left(), area.right() - calendar->width())));
        // Without room below, the calendar opens above the field: a field top of 900 and a
        // calendar height of 200 give 700.
        if (place.y() + calendar->height() > area.bottom())
            place.setY(mapToGlobal(QPoint(0, 0)).y() - calendar->height());
    }
    calendar->move(place);
    calendar->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

bool DateEdit::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && calendar_ && calendar_->isVisible() && watched != this)
        return takeFromCalendar(static_cast<QKeyEvent*>(event));
    return QLineEdit::eventFilter(watched, event);
}

// Returns true when the key was taken, which keeps it from the calendar; arrows, Enter and other
// keys give false and work there as usual.
bool DateEdit::takeFromCalendar(QKeyEvent* event) {
    const bool paste = event->matches(QKeySequence::Paste);
    const bool typed =
        isDateKey(event->text()) && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (!paste && !typed) return false;
    // Deletion on close is deferred by Qt, so the table that is still delivering this event stays
    // alive until control returns.
    calendar_->close();
    setFocus(Qt::PopupFocusReason);
    // Done here whatever focusInEvent() made of the pop-up focus reason, so the key or pasted text
    // meets a fully selected old date.
    typing_.enter();
    typing_.selectAll();
    push();
    if (paste) pasteText(QGuiApplication::clipboard()->text());
    else edit([&] { return typing_.type(event->text().at(0)); });
    return true;
}
