/*
 * Keeps a number as fixed-decimal text in a line edit while it has focus, and draws the formatted
 * value itself when it has not. Typed characters and pastes are worked out by the numedit rules on
 * an EditorState copy before the edit changes, and the result must also fit the visible width.
 * Focus drives the rest: entering rewrites and selects the text, leaving checks the range and
 * takes focus back when the value is outside it. entered_ and focusedByMouse_ carry that visit
 * from one event to the next.
 */
#include "forms/numedit/num_edit.h"

#include "platform/ui/exit_handler.h"

#include "forms/numedit/num_edit_keys.h"
#include "forms/numedit/num_edit_paste.h"
#include "platform/i18n/format_settings.h"
#include "platform/ui/beep.h"
#include "platform/ui/guard.h"

#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

using platform::i18n::formatSettings;
namespace numedit = forms::numedit;

namespace {
Qt::Alignment qtAlignment(TNumEdit::TAlignment alignment) {
    switch (alignment) {
        case TNumEdit::taLeftJustify:
            return Qt::AlignLeft | Qt::AlignVCenter;
        case TNumEdit::taCenter:
            return Qt::AlignHCenter | Qt::AlignVCenter;
        case TNumEdit::taRightJustify:
            break;
    }
    return Qt::AlignRight | Qt::AlignVCenter;
}

numedit::KeyRules keyRules(int decimals) {
    return {decimals, formatSettings().decimalSeparator, formatSettings().thousandSeparator};
}

// Editing shortcuts the edit leaves to the line edit's own handling.
bool isEditingShortcut(const QKeyEvent& event) {
    return event.matches(QKeySequence::Undo) || event.matches(QKeySequence::Redo) ||
           event.matches(QKeySequence::SelectAll);
}

}  // namespace

TNumEdit::TNumEdit(QWidget* parent) : QLineEdit(parent) {
    QLineEdit::setAlignment(qtAlignment(FAlignment));
    setAcceptDrops(false);  // dropped text would skip the number rules
}

void TNumEdit::setAlignment(TAlignment alignment) {
    if (alignment == FAlignment) return;
    FAlignment = alignment;
    QLineEdit::setAlignment(qtAlignment(alignment));
    if (hasFocus()) selectAll();
}

void TNumEdit::setDecimals(int decimals) {
    FDecimals = std::clamp(decimals, 0, 255);
    // The number lives only in the text, so it is rewritten with the new count; decimals beyond it
    // are lost from Value() too.
    setValue(Value());
}

void TNumEdit::setShowSeparator(bool show) {
    if (show == FShowSeparator) return;
    FShowSeparator = show;
    // Only the drawing without focus depends on this flag; the stored text stays as it is, so a
    // repaint is enough.
    update();
}

long double TNumEdit::Value() const {
    // Text equal to the widget's own object name is read as zero; an empty name is excluded, so
    // that empty text goes to the parser.
    if (!objectName().isEmpty() && text() == objectName()) return 0;
    return numedit::ParseValue(text(), formatSettings().decimalSeparator);
}

void TNumEdit::setValue(long double value) {
    setText(platform::i18n::formatFixed(value, FDecimals));
    if (hasFocus()) selectAll();
    update();
}

QString TNumEdit::displayText() const { return formatted(Value()); }

QString TNumEdit::formatted(long double value) const {
    return FShowSeparator ? platform::i18n::formatGrouped(value, FDecimals)
                          : platform::i18n::formatFixed(value, FDecimals);
}

// The second term is what frame and margins take: if the edit is 100 wide and its text area 90,
// text 40 wide needs 41 + 10 = 51.
int TNumEdit::widthFor(const QString& text) const { return textWidth(text) + (width() - textArea().width()); }

int TNumEdit::textWidth(const QString& text) const {
    return fontMetrics().horizontalAdvance(text) + 1;  // the caret's pixel beside it
}

QChar TNumEdit::characterOf(const QKeyEvent& event) {
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return QChar();  // they belong to the window
        case Qt::Key_Backspace:
            return QChar(numedit::kBackspace);
        default:
            break;
    }
    if (event.modifiers() & Qt::ControlModifier) {
        if (event.key() == Qt::Key_C) return QChar(numedit::kCtrlC);
        if (event.key() == Qt::Key_V) return QChar(numedit::kCtrlV);
        if (event.key() == Qt::Key_X) return QChar(numedit::kCtrlX);
    }
    const QString text = event.text();
    return text.isEmpty() ? QChar() : text.at(0);
}

void TNumEdit::keyPressEvent(QKeyEvent* event) {
    int code = event->key();
    if (OnKeyDown) {
        platform::ui::guarded(this, [&] { OnKeyDown(this, code, event->modifiers()); });
        // The handler swallows the key by setting code to 0; any other change to it has no effect,
        // because the rest reads the event.
        if (code == 0) return;
    }
    if (isEditingShortcut(*event)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (event->matches(QKeySequence::Paste)) {  // Ctrl+V and Shift+Insert
        pasteClipboard();
        return;
    }
    QChar key = characterOf(*event);
    if (key.isNull()) {  // arrows, Delete, Home, End, Enter...: the edit's own handling
        QLineEdit::keyPressEvent(event);
        return;
    }
    // OnKeyPress may put another character in key, or a null one to drop it; a false from
    // guarded() drops it too.
    if (OnKeyPress && (!platform::ui::guarded(this, [&] { OnKeyPress(this, key); }) || key.isNull())) return;
    typeKey(key);
}

void TNumEdit::typeKey(QChar key) {
    numedit::EditorState state = editorState();
    const numedit::EditorState before = state;
    // Works on a copy and may change its text or selection as well as hand back a key still to be
    // carried out. The copy is applied first, because that key acts on the edit as it then stands.
    const numedit::KeyOutcome outcome = numedit::processKey(state, key, keyRules(FDecimals));
    if (outcome.refused) platform::ui::beep();
    if (state.text != before.text) replaceText(state.text);
    if (state.text != before.text || state.selStart != before.selStart || state.selLength != before.selLength) {
        // Set after replaceText(), which leaves the caret at the end of the text.
        if (state.selLength > 0) setSelection(state.selStart, state.selLength);
        else setCursorPosition(state.selStart);
    }
    if (outcome.key.isNull()) return;
    switch (outcome.key.unicode()) {
        case numedit::kBackspace:
            backspace();
            break;
        case numedit::kCtrlC:
            copy();
            break;
        case numedit::kCtrlV:
            pasteClipboard();
            break;
        case numedit::kCtrlX:
            cut();
            break;
        default:
            // Tested here so that the width is measured on the updated text; a character that
            // would not show whole is left out without a beep.
            if (fitsAfterTyping(outcome.key)) insert(QString(outcome.key));
            break;
    }
}

numedit::EditorState TNumEdit::editorState() const {
    numedit::EditorState state;
    state.text = text();
    // selectionStart() is -1 when nothing is selected, so the caret stands in.
    state.selStart = hasSelectedText() ? selectionStart() : cursorPosition();
    state.selLength = hasSelectedText() ? int(selectedText().length()) : 0;
    return state;
}

void TNumEdit::replaceText(const QString& text) {
    // setText() would clear the undo history; replacing a selection keeps the change undoable.
    selectAll();
    insert(text);
}

void TNumEdit::pasteClipboard() { pasteText(QGuiApplication::clipboard()->text()); }

void TNumEdit::pasteText(const QString& pasted) {
    if (isReadOnly()) return;
    // pasteInto() changes only this copy, so a refusal leaves the edit as it was.
    numedit::EditorState state = editorState();
    // A paste obeys the same limit as typing: what does not show whole is refused.
    if (!numedit::pasteInto(state, pasted, keyRules(FDecimals)) || !fits(state.text)) {
        platform::ui::beep();
        return;
    }
    replaceText(state.text);
    setCursorPosition(state.selStart);
}

void TNumEdit::mouseReleaseEvent(QMouseEvent* event) {
    // The middle button pastes the selection of the desktop: as a number too.
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        pasteText(clipboard->text(QClipboard::Selection));
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TNumEdit::contextMenuEvent(QContextMenuEvent* event) {
    std::unique_ptr<QMenu> menu(createStandardContextMenu());
    // The menu's Paste goes through the number rules like Ctrl+V.
    const QString pasteCaption = QLineEdit::tr("&Paste");
    for (QAction* action : menu->actions()) {
        if (action->objectName() != QLatin1String("edit-paste") && !action->text().startsWith(pasteCaption)) continue;
        // Without this the built-in paste would run too and insert the raw text.
        action->disconnect();
        connect(action, &QAction::triggered, this, [this] { pasteClipboard(); });
    }
    menu->exec(event->globalPos());
}

QRect TNumEdit::textArea() const {
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    const QRect contents = style()->subElementRect(QStyle::SE_LineEditContents, &panel, this);
    return contents.marginsRemoved(textMargins()).adjusted(2, 0, -2, 0);  // QLineEdit's own horizontal margin
}

bool TNumEdit::fitsAfterTyping(QChar key) const {
    QString after = text();
    if (hasSelectedText()) after.replace(selectionStart(), selectedText().length(), key);
    else after.insert(cursorPosition(), key);
    return fits(after);
}

bool TNumEdit::fits(const QString& after) const {
    // Measured as it will show: typed, and drawn when the edit is left (with
    // thousands separators).
    const QString drawn = formatted(numedit::ParseValue(after, formatSettings().decimalSeparator));
    // The wider form decides: with comma grouping and two decimals, 1234 must also leave room for
    // 1,234.00.
    return std::max(textWidth(after), textWidth(drawn)) <= textArea().width();
}

void TNumEdit::focusInEvent(QFocusEvent* event) {
    // Coming back to the window where this edit is still the active control
    // is not an entry; being focused when the window first opens is.
    const bool entering = !entered_;
    if (entering) setText(platform::i18n::formatFixed(Value(), FDecimals));
    QLineEdit::focusInEvent(event);
    if (!entering) return;
    entered_ = true;
    if (OnEnter) platform::ui::guarded(this, [&] { OnEnter(this); });
    // Comes after OnEnter so that a value set by the handler is selected too.
    selectAll();
    // Qt delivers the focus before the press that caused it; that press would clear the selection,
    // so mousePressEvent() selects again.
    focusedByMouse_ = event->reason() == Qt::MouseFocusReason;
}

void TNumEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    if (platform::ui::isWindowLevelFocusChange(event->reason())) return;
    // Reset before CheckRange(), whose setFocus() brings focus back: that return then counts as a
    // new entry and runs OnEnter again.
    entered_ = false;
    focusedByMouse_ = false;
    // A value outside the range ends the leaving here: OnExit runs only for an accepted one.
    if (!CheckRange()) return;
    update();
    if (OnExit) platform::ui::guarded(this, [&] { OnExit(this); });
}

void TNumEdit::mousePressEvent(QMouseEvent* event) {
    QLineEdit::mousePressEvent(event);
    if (focusedByMouse_) {
        focusedByMouse_ = false;
        selectAll();
    }
}

bool TNumEdit::CheckRange() {
    // Two zeros mean no limits. Otherwise both ends are allowed: with 1 to 10, 10 passes and 11
    // does not.
    if (FMinValue == 0 && FMaxValue == 0) return true;
    const long double value = Value();
    if (FMinValue <= value && value <= FMaxValue) return true;
    if (OnOutOfRange) platform::ui::guarded(this, [&] { OnOutOfRange(this); });
    else platform::ui::beep();
    selectAll();
    setFocus(Qt::OtherFocusReason);
    return false;
}

void TNumEdit::paintEvent(QPaintEvent* event) {
    if (hasFocus()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect area = textArea();
    painter.setClipRect(area);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::Text));
    // Draws displayText() rather than text(), so the grouping exists only on screen and the stored
    // text is left alone.
    painter.drawText(area, int(qtAlignment(FAlignment)), displayText());
}
