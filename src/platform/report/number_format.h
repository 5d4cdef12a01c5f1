#pragma once
#include <QString>
#include <QtGlobal>
#include <vector>

#include "platform/report/format_symbols.h"

namespace platform::report {

// A number display pattern such as "#,##0.000" or "R$ #,##0.00;(R$ #,##0.00);-":
//   0  a digit, always shown          #  a digit, shown when significant
//   .  the decimal separator           ,  thousands grouping (anywhere in the pattern)
//   E+ E- e+ e-  scientific notation, followed by the exponent's '0' digits
//   '...' "..."  literal text          ;  separates the positive, negative and zero sections
// Any other character is copied as it stands. The separators written come from
// FormatSymbols, never from the pattern. The pattern is parsed once.
class NumberFormat {
public:
    explicit NumberFormat(const QString& pattern);

    QString format(double value, const FormatSymbols& symbols) const;
    // Integers keep every digit, also beyond a double's precision.
    QString format(qint64 value, const FormatSymbols& symbols) const;

private:
    enum class TokenKind { Literal, Zero, Hash, DecimalPoint, Exponent };
    struct Token {
        Token(TokenKind k, QString t = {}) : kind(k), text(std::move(t)) {}
        TokenKind kind;
        QString text;  // Literal
        int exponentDigits = 0;
        bool exponentAlwaysSigned = false;
        QChar exponentLetter;
    };
    struct Section {
        std::vector<Token> tokens;
        bool grouping = false;
        bool scientific = false;
        int integerZeros = 0;  // '0' before the decimal point
        int minDecimals = 0;   // '0' after it
        int maxDecimals = 0;   // '0' and '#' after it
        bool empty() const { return tokens.empty(); }
    };

    static Section parseSection(const QString& text);
    static QString render(const Section& section, QString integerDigits, QString fraction, int exponent,
                          const FormatSymbols& symbols);
    const Section& sectionFor(bool negative, bool zero, bool& addMinus) const;
    QString formatDigits(const QString& fixedDigits, bool negative, const FormatSymbols& symbols,
                         int sectionDecimals) const;

    std::vector<Section> sections_;
};

}  // namespace platform::report
