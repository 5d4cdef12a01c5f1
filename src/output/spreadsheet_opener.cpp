/*
 * Hands a file to whichever program will show it, through three replaceable steps. The desktop is
 * asked first; only when it refuses is an office suite looked for and started. The answer tells
 * which step took the file, or that none did.
 */
#include "output/spreadsheet_opener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace output {

SpreadsheetOpener::SpreadsheetOpener()
        : SpreadsheetOpener(Steps{
              [](const QUrl& file) { return QDesktopServices::openUrl(file); },
              [] { return findOfficeSuiteOnPath(); },
              [](const QString& program, const QStringList& arguments) {
                  return QProcess::startDetached(program, arguments);
              },
          }) {}

SpreadsheetOpener::SpreadsheetOpener(Steps steps) : steps_(std::move(steps)) {}

QString SpreadsheetOpener::findOfficeSuiteOnPath() {
    for (const char* name : {"libreoffice", "soffice"}) {
        const QString program = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!program.isEmpty()) return program;
    }
    return {};
}

SpreadsheetOpener::OpenedWith SpreadsheetOpener::open(const QString& path) const {
    // Made absolute first, so neither the URL nor the argument depends on the working directory of
    // the program that receives it.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    if (steps_.openWithDesktop && steps_.openWithDesktop(QUrl::fromLocalFile(absolute)))
        return OpenedWith::DesktopDefault;
    // Calling an empty std::function would throw, so a step left unset counts as one that failed.
    const QString suite = steps_.findOfficeSuite ? steps_.findOfficeSuite() : QString();
    if (!suite.isEmpty() && steps_.startDetached && steps_.startDetached(suite, {absolute}))
        return OpenedWith::OfficeSuite;
    return OpenedWith::Nothing;
}

}  // namespace output
