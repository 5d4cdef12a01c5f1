/*
 * Formats numbers by a pattern of up to three sections separated by semicolons: positive, negative
 * and zero. The constructor parses each section once into tokens and counts. The format functions
 * turn a value into plain digits without a sign, choose the section from the sign and from whether
 * the rounded digits are all zero, and pass both to render, which walks the tokens and inserts the
 * separators. The minus sign is added last, only when no negative section supplies its own
 * notation.
 */
#include "platform/report/number_format.h"

#include "platform/core/decimal_rounding.h"

#include <cmath>

namespace platform::report {

namespace {

// Semicolons inside quotes do not split, and the quotes stay in the text for parseSection to
// interpret. The result has at least one section, even for an empty pattern, so sections_[0] can
// be relied on.
std::vector<QString> splitSections(const QString& pattern) {
    std::vector<QString> sections(1);
    // A null character means "outside quotes"; otherwise it holds the mark that must close the
    // literal, so the other kind can appear inside.
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            sections.emplace_back();
            continue;
        }
        sections.back() += c;
    }
    return sections;
}

// |value| in fixed notation with `decimals` decimals: "1234.500", rounded
// half away from zero on the decimal the value stands for (1.0015 -> "1.002").
QString fixedDigits(double value, int decimals) {
    return QString::fromStdString(platform::roundedDecimalDigits(value, decimals));
}

// Tells whether a value has rounded to zero, judged on its digits: 0.004 with two decimals gives
// "0.00" and counts as zero.
bool allZeros(const QString& digits) {
    for (QChar c : digits)
        if (c != QLatin1Char('0') && c != QLatin1Char('.')) return false;
    return true;
}

}  // namespace

NumberFormat::NumberFormat(const QString& pattern) {
    for (const QString& text : splitSections(pattern)) sections_.push_back(parseSection(text));
    // Sections after the third are dropped.
    if (sections_.size() > 3) sections_.resize(3);
}

NumberFormat::Section NumberFormat::parseSection(const QString& text) {
    Section section;
    bool afterPoint = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = text.indexOf(c, i + 1);
            // An unclosed quote takes the rest of the pattern as literal text.
            const qsizetype stop = end < 0 ? text.size() : end;
            section.tokens.push_back({TokenKind::Literal, text.mid(i + 1, stop - i - 1)});
            i = stop;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const bool zero = c == QLatin1Char('0');
            section.tokens.push_back({zero ? TokenKind::Zero : TokenKind::Hash, {}});
            if (afterPoint) {
                ++section.maxDecimals;
                // The last '0' after the point sets how many decimals must show, the total how
                // many may: "0.0##" gives a minimum of 1 and a maximum of 3, while "0.0#0"
                // requires all 3.
                if (zero) section.minDecimals = section.maxDecimals;
            } else if (zero) {
                ++section.integerZeros;
            }
        } else if (c == QLatin1Char('.')) {
            // Only the first point counts; a later one is dropped and does not print.
            if (!afterPoint && !section.scientific) {
                section.tokens.push_back({TokenKind::DecimalPoint, {}});
                afterPoint = true;
            }
        } else if (c == QLatin1Char(',')) {
            // Its position does not matter: one comma anywhere in the section groups all integer
            // digits by threes.
            section.grouping = true;
        } else if ((c == QLatin1Char('E') || c == QLatin1Char('e')) && i + 1 < text.size() &&
                   (text[i + 1] == QLatin1Char('+') || text[i + 1] == QLatin1Char('-')) && !section.scientific) {
            Token token{TokenKind::Exponent, {}};
            token.exponentLetter = c;
            token.exponentAlwaysSigned = text[i + 1] == QLatin1Char('+');
            i += 2;
            while (i < text.size() && text[i] == QLatin1Char('0')) {
                ++token.exponentDigits;
                ++i;
            }
            // Steps back onto the last character consumed, since the for loop advances again.
            --i;
            section.tokens.push_back(token);
            section.scientific = true;
            afterPoint = true;  // digits after the exponent belong to it
        } else {
            if (!section.tokens.empty() && section.tokens.back().kind == TokenKind::Literal)
                section.tokens.back().text += c;
            else section.tokens.push_back({TokenKind::Literal, QString(c)});
        }
    }
    return section;
}

// Chooses the section and tells whether the caller must prefix a minus. With "0.00;(0.00)" the
// value -1.5 uses the second section and gets no minus; with "0.00" alone it uses the first and
// does. An empty second or third section counts as absent, and zero never gets a minus.
const NumberFormat::Section& NumberFormat::sectionFor(bool negative, bool zero, bool& addMinus) const {
    addMinus = false;
    if (zero && sections_.size() >= 3 && !sections_[2].empty()) return sections_[2];
    if (negative && !zero) {
        if (sections_.size() >= 2 && !sections_[1].empty()) return sections_[1];
        addMinus = true;
    }
    return sections_[0];
}

QString NumberFormat::render(const Section& section, QString integerDigits, QString fraction, int exponent,
                             const FormatSymbols& symbols) {
    // Decimals beyond the required ones are dropped when they are trailing zeros.
    while (fraction.size() > section.minDecimals && fraction.endsWith(QLatin1Char('0'))) fraction.chop(1);
    // Without a required integer digit the lone zero disappears: "#.00" prints 0.5 as ",50" with
    // Brazilian separators.
    if (integerDigits == QLatin1String("0") && section.integerZeros == 0) integerDigits.clear();
    while (integerDigits.size() < section.integerZeros) integerDigits.prepend(QLatin1Char('0'));

    // Counted in advance, so the first placeholder knows how many digits to leave for those after
    // it.
    int integerPlaceholders = 0;
    for (const Token& token : section.tokens) {
        if (token.kind == TokenKind::DecimalPoint || token.kind == TokenKind::Exponent) break;
        if (token.kind == TokenKind::Zero || token.kind == TokenKind::Hash) ++integerPlaceholders;
    }

    QString out;
    const qsizetype length = integerDigits.size();
    qsizetype nextDigit = 0;
    // Separators depend on the digits still to come, not on the placeholders: in "1234567" one
    // follows the digits that have 6 and 3 digits to their right, giving "1.234.567".
    auto emitIntegerDigits = [&](qsizetype upTo) {  // digits [nextDigit, upTo)
        for (; nextDigit < upTo; ++nextDigit) {
            out += integerDigits[nextDigit];
            const qsizetype fromRight = length - 1 - nextDigit;
            if (section.grouping && fromRight > 0 && fromRight % 3 == 0) out += symbols.thousandSeparator;
        }
    };
    int placeholder = 0;
    bool inFraction = false;
    qsizetype fractionDigit = 0;
    for (const Token& token : section.tokens) {
        switch (token.kind) {
            case TokenKind::Literal:
                out += token.text;
                break;
            case TokenKind::Zero:
            case TokenKind::Hash:
                if (inFraction) {
                    if (fractionDigit < fraction.size()) out += fraction[fractionDigit++];
                } else {
                    // The first placeholder takes every digit that has no placeholder of its own.
                    const qsizetype remaining = integerPlaceholders - placeholder - 1;
                    // For "#,##0" and "1234567" the first of four placeholders emits "1234" and
                    // the others one digit each. With fewer digits than placeholders the
                    // difference can be negative, and the lower bound nextDigit makes the early
                    // placeholders emit nothing.
                    emitIntegerDigits(std::max<qsizetype>(length - remaining, nextDigit));
                    ++placeholder;
                }
                break;
            case TokenKind::DecimalPoint:
                emitIntegerDigits(length);  // a pattern without integer placeholders
                inFraction = true;
                // No separator is left hanging when all decimals were dropped: "0.##" prints 5 as
                // "5".
                if (!fraction.isEmpty()) out += symbols.decimalSeparator;
                break;
            case TokenKind::Exponent: {
                emitIntegerDigits(length);
                inFraction = true;
                out += token.exponentLetter;
                if (exponent < 0) out += QLatin1Char('-');
                else if (token.exponentAlwaysSigned) out += QLatin1Char('+');
                out += QString::number(std::abs(exponent))
                           .rightJustified(std::max(1, token.exponentDigits), QLatin1Char('0'));
                break;
            }
        }
    }
    emitIntegerDigits(length);
    return out;
}

QString NumberFormat::format(double value, const FormatSymbols& symbols) const {
    if (std::isnan(value)) return QStringLiteral("NAN");
    if (std::isinf(value)) return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // Negative zero compares equal to 0.0 and is therefore treated as plain zero.
    const bool negative = std::signbit(value) && value != 0.0;

    // Rounded with the decimals of the section a non-zero value would use.
    bool addMinus = false;
    const Section& nonZero = sectionFor(negative, false, addMinus);
    if (nonZero.scientific) {
        // Zero is handled apart because its logarithm is not finite. For 1234.5 the exponent is 3
        // and the mantissa 1.2345, so "0.00E+00" prints "1,23E+03" with Brazilian separators.
        int exponent = value == 0.0 ? 0 : int(std::floor(std::log10(std::fabs(value))));
        double mantissa = std::fabs(value) / std::pow(10.0, exponent);
        QString digits = fixedDigits(mantissa, nonZero.maxDecimals);
        if (digits.startsWith(QLatin1String("10"))) {  // 9.999 rounded up to 10.00
            ++exponent;
            digits = fixedDigits(mantissa / 10.0, nonZero.maxDecimals);
        }
        const bool zero = allZeros(digits);
        const Section& section = sectionFor(negative, zero, addMinus);
        // Compared by address, since sectionFor returns references into sections_. They differ
        // only when a zero value has a section of its own, which may ask for other decimals.
        if (&section != &nonZero)
            return formatDigits(fixedDigits(value, section.maxDecimals), negative, symbols, section.maxDecimals);
        const qsizetype point = digits.indexOf(QLatin1Char('.'));
        const QString text = render(section, point < 0 ? digits : digits.left(point),
                                    point < 0 ? QString() : digits.mid(point + 1), exponent, symbols);
        return addMinus ? QLatin1Char('-') + text : text;
    }
    return formatDigits(fixedDigits(value, nonZero.maxDecimals), negative, symbols, nonZero.maxDecimals);
}

// Chooses the section again now that the rounded digits are known: -0.004 with "0.00;(0.00)"
// rounds to "0.00", so it prints through the first section, without parentheses or minus.
QString NumberFormat::formatDigits(const QString& fixed, bool negative, const FormatSymbols& symbols,
                                   int sectionDecimals) const {
    const bool zero = allZeros(fixed);
    bool addMinus = false;
    const Section& section = sectionFor(negative, zero, addMinus);
    QString digits = fixed;
    if (section.maxDecimals != sectionDecimals) {
        // The zero section may ask for other decimals; the value is zero either way.
        digits = fixedDigits(0.0, section.maxDecimals);
    }
    const qsizetype point = digits.indexOf(QLatin1Char('.'));
    const QString text = render(section, point < 0 ? digits : digits.left(point),
                                point < 0 ? QString() : digits.mid(point + 1), 0, symbols);
    return addMinus ? QLatin1Char('-') + text : text;
}

QString NumberFormat::format(qint64 value, const FormatSymbols& symbols) const {
    bool addMinus = false;
    const Section& section = sectionFor(value < 0, value == 0, addMinus);
    // Only scientific patterns go through double. The others keep every digit, where a double
    // would lose precision beyond 2^53.
    if (section.scientific) return format(double(value), symbols);
    // The sign is removed from the text because negating the smallest qint64 would overflow.
    QString digits = QString::number(value).remove(QLatin1Char('-'));
    // An integer has no decimals of its own, so just the required ones are supplied, as zeros.
    const QString text = render(section, digits, QString(section.minDecimals, QLatin1Char('0')), 0, symbols);
    return addMinus ? QLatin1Char('-') + text : text;
}

}  // namespace platform::report
