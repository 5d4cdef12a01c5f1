#pragma once
#include <QCommandLineOption>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <string>

class QCommandLineParser;
namespace platform::report {
class DataPipeline;
class Report;
}  // namespace platform::report

// What a report says of itself, once, in its own folder
// (src/reports/<name>/<name>_description.h declares describe<Name>() and
// create<Name>Window()). The module's exports and windows and the commands of
// the relatorios program are built from these descriptions.
namespace reports {

// One run of a report without a window, read from the relatorios program's
// command line. The program logs the person in first (--db, --user, the
// password, --company, --language), then opens the run and lays report() out
// over rows() to a PDF file or PNG pages.
class HeadlessRun {
public:
    virtual ~HeadlessRun() = default;

    // On the logged-in connection, for the company given: checks the choices
    // against the database and opens the report's query. A refusal (a company
    // the person may not see, nothing to print) is a std::runtime_error whose
    // text is the message for the person; database errors pass through.
    virtual void open(int company) = 0;
    virtual platform::report::Report& report() = 0;
    virtual platform::report::DataPipeline& rows() = 0;
};

// What a report adds to its command of the relatorios program.
struct HeadlessRunner {
    // Its own options as the usage line shows them:
    // "(--from dd/mm/yyyy --to dd/mm/yyyy | --manifest N)".
    QString synopsis;
    QList<QCommandLineOption> options;
    // Reads those options from the parsed command line; a missing or wrong
    // one throws std::invalid_argument naming it.
    std::function<std::unique_ptr<HeadlessRun>(const QCommandLineParser&)> read;
};

struct ReportDescription {
    std::string name;  // "r203": its relatorios command and the prefix of its page files
    QString title;     // as menus and the command list show it
    HeadlessRunner headless;
};

}  // namespace reports
