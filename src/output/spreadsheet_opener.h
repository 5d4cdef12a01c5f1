#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace output {

// Opens a written spreadsheet for the user: with the desktop's default
// program for the file, or else with an office suite found on the PATH
// (libreoffice, then soffice), started on its own with the file as its one
// argument, never through a shell. The ways to do each step can be replaced
// (tests do).
class SpreadsheetOpener {
public:
    struct Steps {
        // Asks the desktop to open the file; false when nothing handles it.
        std::function<bool(const QUrl& file)> openWithDesktop;
        // The office suite's program, or empty when none is installed.
        std::function<QString()> findOfficeSuite;
        // Starts a program detached from this process; false when it cannot start.
        std::function<bool(const QString& program, const QStringList& arguments)> startDetached;
    };

    enum class OpenedWith { DesktopDefault, OfficeSuite, Nothing };

    SpreadsheetOpener();  // the real steps
    explicit SpreadsheetOpener(Steps steps);
    virtual ~SpreadsheetOpener() = default;

    OpenedWith open(const QString& path) const;

    // The first of "libreoffice" and "soffice" found on the PATH.
    static QString findOfficeSuiteOnPath();

private:
    Steps steps_;
};

}  // namespace output
