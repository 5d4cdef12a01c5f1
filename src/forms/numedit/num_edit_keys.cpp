/*
 * Turns the edit's text into a number and decides what one typed character does to that text.
 * processKey puts a short-lived KeyHandler over the caller's EditorState and passes the key
 * through its steps by reference. A step that finishes the job or refuses the key clears it, and
 * the steps after it are then skipped. Text and caret are changed in place, while a character that
 * survives is only returned, for the caller to insert.
 */
#include "forms/numedit/num_edit_keys.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>

namespace forms::numedit {

long double ParseValue(const QString& text, QChar decimalSeparator) {
    // The seeded "0" keeps the buffer a valid number without a leading digit: with ',' as
    // separator, "-,5" becomes "0.5" and then -0.5.
    std::string buffer = "0";
    bool hasSeparator = false;
    for (const QChar c : text) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            buffer += char(c.unicode());
        } else if (c == decimalSeparator && !hasSeparator) {
            buffer += '.';
            hasSeparator = true;
        }
    }
    long double value = 0;
    // std::from_chars is independent of the C locale a host may have set.
    if (std::from_chars(buffer.data(), buffer.data() + buffer.size(), value).ec == std::errc::result_out_of_range)
        value = std::numeric_limits<long double>::max();
    // A lone "-" leaves the buffer at "0" and so reads plain 0, not negative zero.
    if (buffer != "0" && text.startsWith(QLatin1Char('-'))) value = -value;
    return value;
}

namespace {

class KeyHandler {
public:
    KeyHandler(EditorState& state, const KeyRules& rules) : s_(state), r_(rules) {}

    KeyOutcome run(QChar k) {
        if (!k.isNull()) FilterKey(k);
        if (k == QLatin1Char('-')) ToggleSign(k);
        if (!k.isNull() && k == r_.decimalSeparator) JumpToDecimals(k);
        if (!k.isNull()) LimitDecimals(k);
        return {k, refused_};
    }

private:
    long double value() const { return ParseValue(s_.text, r_.decimalSeparator); }

    void refuse(QChar& k) {
        refused_ = true;
        k = QChar();
    }

    void setText(const QString& text, int caret) {
        s_.text = text;
        s_.selStart = std::clamp(caret, 0, int(text.length()));
        s_.selLength = 0;
    }

    static bool allowed(QChar k) {
        const char16_t c = k.unicode();
        return c == kCtrlC || c == kBackspace || c == kCtrlV || c == kCtrlX || c == u',' || c == u'-' || c == u'.' ||
               (c >= u'0' && c <= u'9');
    }

    void FilterKey(QChar& k) {
        if (k == QLatin1Char(',') || k == QLatin1Char('.')) k = r_.decimalSeparator;
        if (!allowed(k)) return refuse(k);
        // Nothing may go in front of an existing minus; "-" itself passes because ToggleSign will
        // remove the sign.
        if (value() < 0 && s_.caret() == 0 && s_.selLength == 0 && k != QLatin1Char('-')) return refuse(k);
        if (k == r_.decimalSeparator && r_.decimals == 0) return refuse(k);
    }

    void ToggleSign(QChar& k) {
        // An empty text counts as all selected too (0 == 0), which is how a "-" gets into an empty
        // edit.
        if (s_.allSelected()) return;  // the sign replaces the text as an ordinary character
        const int caret = s_.caret();
        const int length = int(s_.text.length());
        const long double v = value();
        QString text = s_.text;
        if (v > 0) text.prepend(QLatin1Char('-'));
        else if (v < 0) text.remove(0, 1);
        // The caret moves with the sign: "12" with caret 1 becomes "-12" with caret 2. Removing
        // the sign at caret 0 asks for -1, which setText clamps to 0. A zero value keeps its text,
        // and the key is still consumed.
        setText(text, caret + (int(text.length()) - length));
        k = QChar();
    }

    void JumpToDecimals(QChar& k) {
        const int separator = int(s_.text.indexOf(r_.decimalSeparator));
        if (separator >= 0 && !s_.allSelected()) {
            setText(s_.text, separator + 1);
            k = QChar();
            return;
        }
        const int caret = s_.caret();
        // No separator yet: the text is cut so that at most `decimals` digits follow the new one.
        // With 2 decimals, "12345" at caret 1 becomes "123", and the typed separator makes it
        // "1,23".
        if (!s_.allSelected() && caret + r_.decimals < s_.text.length())
            setText(s_.text.left(caret + r_.decimals), caret);
    }

    void LimitDecimals(QChar& k) {
        const int p = int(s_.text.indexOf(r_.decimalSeparator)) + 1;  // 1-based, 0 when absent
        const int n = int(s_.text.length());
        const int caret = s_.caret();
        if (p == 0 || caret < p || n - p < r_.decimals || s_.selLength != 0 || k.unicode() == kBackspace) return;
        // The decimals are full. Inside them the last digit drops out to make room: "1,23" at
        // caret 2 becomes "1,2", and typing 9 gives "1,92". At the end of the text the key is
        // refused.
        if (caret < n) setText(s_.text.left(n - 1), caret);
        else refuse(k);
    }

    EditorState& s_;
    const KeyRules& r_;
    bool refused_ = false;
};

}  // namespace

KeyOutcome processKey(EditorState& state, QChar key, const KeyRules& rules) {
    return KeyHandler(state, rules).run(key);
}

}  // namespace forms::numedit
