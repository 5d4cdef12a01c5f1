/*
 * Reads a number out of pasted text and splices it into the edit's state. pastedNumber gathers
 * digits and marks, lets decimalMarkOf choose the decimal mark and rebuilds the number with the
 * separator of the settings. pasteInto tries that number on a copy of the text and writes the
 * state only once typable accepts the whole result.
 */
#include "forms/numedit/num_edit_paste.h"

namespace forms::numedit {

namespace {

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }
bool isMark(QChar c) { return c == QLatin1Char(',') || c == QLatin1Char('.'); }

// The position of the decimal mark among the marks of a number, or -1 when
// they all group thousands (or there are none).
qsizetype decimalMarkOf(const QString& number, QChar thousandSeparator) {
    qsizetype last = -1, first = -1;
    int marks = 0;
    bool mixed = false;
    for (qsizetype i = 0; i < number.size(); ++i) {
        if (!isMark(number[i])) continue;
        if (first < 0) first = i;
        // Each mark is compared with the one before it: in "1,234.56" the point differs from the
        // comma, so its index 5 is returned.
        if (last >= 0 && number[i] != number[last]) mixed = true;
        last = i;
        ++marks;
    }
    if (marks == 0) return -1;
    if (mixed) return last;
    if (marks > 1) return -1;
    // With '.' grouping thousands, "1.234" gives -1, while "1.23" and "1,234" both give index 1.
    const qsizetype digitsAfter = number.size() - last - 1;
    if (number[last] == thousandSeparator && digitsAfter == 3) return -1;
    return last;
}

// Whether a text is one the edit lets a person type.
bool typable(const QString& text, const KeyRules& rules) {
    const qsizetype separator = text.indexOf(rules.decimalSeparator);
    if (separator >= 0) {
        if (rules.decimals == 0 || text.indexOf(rules.decimalSeparator, separator + 1) >= 0) return false;
        if (text.size() - separator - 1 > rules.decimals) return false;
    }
    // lastIndexOf is -1 without a minus and 0 with a single one in front; a minus further in gives
    // more than 0.
    return text.lastIndexOf(QLatin1Char('-')) <= 0;
}

}  // namespace

std::optional<QString> pastedNumber(const QString& pasted, const KeyRules& rules) {
    // Digits and marks, with the sign read before the first digit.
    QString number;
    bool negative = false;
    for (const QChar c : pasted) {
        // A mark counts only after a digit, so `number` starts with a digit whenever it is not
        // empty.
        if (isDigit(c) || (isMark(c) && !number.isEmpty())) {
            number += c;
        } else if (c == QLatin1Char('-')) {
            if (!number.isEmpty()) return std::nullopt;
            negative = true;
        }
    }
    while (!number.isEmpty() && isMark(number.back())) number.chop(1);
    if (number.isEmpty()) return std::nullopt;

    const qsizetype decimalMark = decimalMarkOf(number, rules.thousandSeparator);
    QString whole = decimalMark < 0 ? number : number.left(decimalMark);
    QString fraction = decimalMark < 0 ? QString() : number.mid(decimalMark + 1);
    if (fraction.contains(QLatin1Char(',')) || fraction.contains(QLatin1Char('.'))) return std::nullopt;
    whole.remove(QLatin1Char(','));
    whole.remove(QLatin1Char('.'));
    while (fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    // Checked after the trailing zeros are gone, so "12,00" is accepted even with 0 decimals and
    // goes in as "12".
    if (fraction.size() > rules.decimals) return std::nullopt;

    QString text = negative ? QStringLiteral("-") : QString();
    text += whole.isEmpty() ? QStringLiteral("0") : whole;
    if (!fraction.isEmpty()) text += rules.decimalSeparator + fraction;
    return text;
}

bool pasteInto(EditorState& state, const QString& pasted, const KeyRules& rules) {
    const std::optional<QString> number = pastedNumber(pasted, rules);
    if (!number) return false;
    QString text = state.text;
    text.replace(state.selStart, state.selLength, *number);
    // The number may be fine alone and still not fit here: "5,1" pasted at the end of "2,3" would
    // give two separators, and "-5" after "2" a minus inside the text.
    if (!typable(text, rules)) return false;
    state.text = text;
    // The caret ends up right behind the inserted number.
    state.selStart += int(number->size());
    state.selLength = 0;
    return true;
}

}  // namespace forms::numedit
