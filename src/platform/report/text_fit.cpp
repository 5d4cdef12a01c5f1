/*
 * Prepares text for printing and decides which characters go on a line or inside a box. The
 * normalize functions run first, so that wrapText() meets only "\n" as a line break. Wrapping and
 * clipping add up character advances from the FontFace in font units, and return offsets into the
 * caller's text instead of copies.
 */
#include "platform/report/text_fit.h"

namespace platform::report {

namespace {
constexpr double kToleranceUnits = 0.5;  // rounding slack when a line just fits
}

QString normalizeMemoText(const QString& text) {
    QString out = text;
    // The pair goes first; replacing "\r" alone before it would turn one line break into two.
    out.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    out.replace(QLatin1Char('\t'), QLatin1Char(' '));
    return out.normalized(QString::NormalizationForm_C);
}

QString normalizeLineText(const QString& text) {
    // Combining marks start at U+0300, and text wholly below that is already in composed form, so
    // only control characters or higher code units need the slower path.
    bool plain = true;
    for (QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() >= 0x300) {
            plain = false;
            break;
        }
    if (plain) return text;  // the common case: nothing to change
    QString out = text;
    for (QChar& c : out)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return out.normalized(QString::NormalizationForm_C);
}

std::vector<TextSpan> wrapText(QStringView text, FontFace& face, double maxWidthUnits) {
    std::vector<TextSpan> lines;
    qsizetype paragraphStart = 0;
    // The comparison includes the end of the text, so "a\n" gives "a" and an empty line, and an
    // empty text gives one empty line.
    while (paragraphStart <= text.size()) {
        qsizetype paragraphEnd = text.indexOf(QLatin1Char('\n'), paragraphStart);
        if (paragraphEnd < 0) paragraphEnd = text.size();
        qsizetype lineStart = paragraphStart;
        if (lineStart == paragraphEnd) lines.push_back({lineStart, 0});
        while (lineStart < paragraphEnd) {
            double width = 0;
            qsizetype lastBreak = -1;  // position of the space where a wrap may happen
            qsizetype i = lineStart;
            qsizetype lineEnd = paragraphEnd;
            qsizetype nextStart = paragraphEnd;
            while (i < paragraphEnd) {
                char32_t c = text[i].unicode();
                int length = 1;
                if (QChar::isHighSurrogate(c) && i + 1 < paragraphEnd) {
                    c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
                    length = 2;
                }
                if (c == U' ') lastBreak = i;
                const double advance = face.advance(c);
                // A space never forces a wrap, since spaces at a line's end are trimmed below.
                // Requiring i > lineStart puts at least one character on each line, so a width
                // narrower than a character cannot stall the loop.
                if (c != U' ' && width + advance > maxWidthUnits + kToleranceUnits && i > lineStart) {
                    // With advances of 1 and a width of 5, "aaa bbb" overflows at the second "b"
                    // (6 > 5.5) and goes back to the space at 3, giving the spans {0, 3} and {4,
                    // 3}. Without a space after the line's start, the word is cut at i.
                    if (lastBreak > lineStart) {
                        lineEnd = lastBreak;
                        nextStart = lastBreak;
                    } else {
                        lineEnd = i;
                        nextStart = i;
                    }
                    break;
                }
                width += advance;
                i += length;
            }
            qsizetype trimmedEnd = lineEnd;
            while (trimmedEnd > lineStart && text[trimmedEnd - 1] == QLatin1Char(' ')) --trimmedEnd;
            lines.push_back({lineStart, trimmedEnd - lineStart});
            while (nextStart < paragraphEnd && text[nextStart] == QLatin1Char(' ')) ++nextStart;
            lineStart = nextStart;
        }
        paragraphStart = paragraphEnd + 1;
    }
    return lines;
}

ClippedText clipToBox(QStringView text, FontFace& face, double startUnits, double boxWidthUnits) {
    ClippedText clipped;
    qsizetype first = -1;
    qsizetype end = 0;
    double position = startUnits;
    // With a start of -30, advances of 40 and a box of 100, the middles fall at -10, 30, 70 and
    // 110. The second and third characters are kept, and startUnits becomes 10. When no character
    // qualifies, the span stays empty.
    forEachCodePoint(text, [&](char32_t c, qsizetype index, int length) {
        const double advance = face.advance(c);
        const double middle = position + advance / 2;
        const bool inside = middle >= 0 && middle <= boxWidthUnits;
        if (inside) {
            if (first < 0) {
                first = index;
                clipped.startUnits = position;
            }
            end = index + length;
        }
        position += advance;
    });
    if (first >= 0) clipped.span = {first, end - first};
    return clipped;
}

}  // namespace platform::report
