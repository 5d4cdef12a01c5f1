/*
 * Stateless text helpers: one looks for the accounting mark, the others split text into lines,
 * rejoin them and assemble the clipboard text. withCrLf rests on textLines, while
 * technicalInformation inserts its arguments unchanged, line breaks inside them included.
 */
#include "errors/error_text.h"

namespace errors {

bool isAccountingError(std::string_view message) { return message.find(kAccountingMark) != std::string_view::npos; }

// Scans once, closing a line at each break: "a\r\n\r\nb" gives "a", "" and "b", so empty lines in
// the middle survive.
QStringList textLines(const QString& text) {
    QStringList lines;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(current);
            current.clear();
            // Skips the LF of a CR LF pair, which would otherwise add an empty line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            current.append(c);
        }
    }
    // Keeps a last line that has no break; an empty text gives an empty list.
    if (!current.isEmpty()) lines.append(current);
    return lines;
}

QString withCrLf(const QString& text) { return textLines(text).join(QStringLiteral("\r\n")); }

QString technicalInformation(const QString& shownText, const QString& technicalText,
                             const QString& translationFailure) {
    QStringList entries{QStringLiteral("****** Mensagem Exibida ******"), shownText, QString(),
                        QStringLiteral("****** Mensagem Técnica ******"), technicalText};
    // The empty entry becomes the blank line before the third header.
    if (!translationFailure.isEmpty())
        entries << QString() << QStringLiteral("****** Falha na Tradução da Mensagem ******") << translationFailure;
    QString text;
    for (const QString& entry : entries) text += entry + QStringLiteral("\r\n");
    return text;
}

}  // namespace errors
