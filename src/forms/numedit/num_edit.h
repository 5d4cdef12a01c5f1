#pragma once
#include <QLineEdit>
#include <functional>

class QKeyEvent;

namespace forms::numedit {
struct EditorState;
}

// A single-line edit for numbers. Focused, it shows the number as plain
// editable text and lets only such text be typed (digits, one decimal
// separator, a leading minus; a refused key beeps). Not focused, it draws
// the value with a fixed number of decimals, with thousands separators when
// ShowSeparator is on. It keeps the focus while its value is outside
// [MinValue, MaxValue] (no range when both are 0). The value lives in the
// text, read and written with extended precision (20 significant digits);
// separators follow the process-wide format settings. A paste goes in only
// as the number it holds ("R$ -12,5" is -12,5); undo, redo and select-all
// work from the keyboard and the context menu.
class TNumEdit : public QLineEdit {
    Q_OBJECT
public:
    enum TAlignment { taLeftJustify, taRightJustify, taCenter };

    explicit TNumEdit(QWidget* parent = nullptr);

    TAlignment Alignment() const { return FAlignment; }
    void setAlignment(TAlignment alignment);
    using QLineEdit::setAlignment;

    int Decimals() const { return FDecimals; }
    void setDecimals(int decimals);  // 0..255; rewrites the text from the value

    long double MinValue() const { return FMinValue; }
    void setMinValue(long double value) { FMinValue = value; }
    long double MaxValue() const { return FMaxValue; }
    void setMaxValue(long double value) { FMaxValue = value; }

    bool ShowSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool show);

    long double Value() const;
    void setValue(long double value);

    // Pastes a text as the number it holds; a text that holds none the edit
    // can take, or a number too long to show whole (the limit typing has),
    // beeps and leaves the edit as it was.
    void pasteText(const QString& text);

    // The text drawn while the control does not have the focus.
    QString displayText() const;
    // A value as it is drawn (Decimals, ShowSeparator).
    QString formatted(long double value) const;
    // The width the edit needs to show a text whole, typed or drawn.
    int widthFor(const QString& text) const;

    // Events, each run guarded. OnOutOfRange replaces the beep of a failed
    // range check; OnExit runs only when the range check passes; OnKeyPress
    // runs before the edit's own key rules and may change or clear the key;
    // OnKeyDown sees every key first (key code and modifiers).
    std::function<void(QObject* sender)> OnOutOfRange;
    std::function<void(QObject* sender)> OnEnter;
    std::function<void(QObject* sender)> OnExit;
    std::function<void(QObject* sender, QChar& key)> OnKeyPress;
    std::function<void(QObject* sender, int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    static QChar characterOf(const QKeyEvent& event);
    void typeKey(QChar key);
    void pasteClipboard();
    // The text and selection the key rules work on.
    forms::numedit::EditorState editorState() const;
    // Puts a new text in as one step the user can undo.
    void replaceText(const QString& text);
    // The edit does not scroll: a character is typed only while the text
    // still fits the visible width.
    bool fitsAfterTyping(QChar key) const;
    bool fits(const QString& text) const;
    QRect textArea() const;
    int textWidth(const QString& text) const;
    bool CheckRange();

    TAlignment FAlignment = taRightJustify;
    int FDecimals = 2;
    long double FMaxValue = 0;
    long double FMinValue = 0;
    bool FShowSeparator = true;
    bool focusedByMouse_ = false;
    bool entered_ = false;  // the window's active control (focus entry ran, no exit since)
};
