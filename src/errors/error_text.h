#pragma once
#include <QString>
#include <QStringList>
#include <string_view>

// Texts of the error dialog that need no window: which errors are the
// database's accounting reports, how a message is split into the memo's
// lines, and what "Copiar informações técnicas" puts on the clipboard.
namespace errors {

// The mark the database puts into the text of an error that reports
// accounting inconsistencies. Found anywhere in the text, letter case
// significant.
inline constexpr std::string_view kAccountingMark = "CTB_ONLINE";
bool isAccountingError(std::string_view message);

// The lines of a text; CR LF, CR and LF all end a line. A text that ends
// with a line break has no empty line after it.
QStringList textLines(const QString& text);
// The lines joined with CR LF, as the memo shows and copies them.
QString withCrLf(const QString& text);

// What "Copiar informações técnicas" puts on the clipboard: the header of
// the shown message, the shown text, an empty line, the header of the
// technical message and the technical text, each followed by CR LF. When the
// translation itself failed, its error follows under a third header.
QString technicalInformation(const QString& shownText, const QString& technicalText,
                             const QString& translationFailure = {});

}  // namespace errors
