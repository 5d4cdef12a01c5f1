#pragma once
#include <QChar>
#include <QString>

namespace forms::numedit {

// The number in a numeric edit's text: digits and the first decimal
// separator count, every other character is skipped; a leading "-" makes it
// negative. Never fails: "" and "-" read 0, ",5" reads 0.5 (',' separator).
// Extended precision: up to 20 significant digits are kept as typed.
long double ParseValue(const QString& text, QChar decimalSeparator);

// What the key handling sees of the edit: its text and selection (the caret
// stands at selStart when nothing is selected).
struct EditorState {
    QString text;
    int selStart = 0;
    int selLength = 0;

    int caret() const { return selStart; }
    bool allSelected() const { return selLength == text.length(); }
};

struct KeyRules {
    int decimals = 2;
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char('.');
};

// Control characters the edit lets through.
constexpr char16_t kCtrlC = 3, kBackspace = 8, kCtrlV = 22, kCtrlX = 24;

// One typed character through the numeric edit's rules, in order: FilterKey,
// ToggleSign, JumpToDecimals, LimitDecimals. The state may be changed (sign
// toggled, caret moved, text cut); the result is the character still to be
// typed at the caret, or QChar() when nothing is typed. `refused` tells that
// the key was refused (the edit beeps).
struct KeyOutcome {
    QChar key;
    bool refused = false;
};
KeyOutcome processKey(EditorState& state, QChar key, const KeyRules& rules);

}  // namespace forms::numedit
