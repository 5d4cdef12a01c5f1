/*
 * Runs any described report without a screen, from its command line to a PDF file or PNG pages.
 * runReportCommand joins the shared options to the report's own, reads both into a ReportRequest
 * and a HeadlessRun, then prepares Qt, logs in, opens the run's query and lays out its rows. Wrong
 * options end with status 2 before Qt or the database is touched; later failures mostly leave as
 * exceptions for the caller. The timers taken between the steps feed the figures printed at the
 * end.
 */
#include "report_command.h"

#include "common/command_line.h"
#include "terminal_progress.h"

#include "host/data_module.h"
#include "platform/db/address_secrets.h"
#include "platform/db/driver.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "platform/report/streamed_pdf.h"
#include "platform/report/timed_pipeline.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <chrono>
#include <cstdio>
#include <iostream>

namespace {

// The options every report's command takes, before the report's own.
QList<QCommandLineOption> commonOptions() {
    using command_line::valued;
    // readRequest looks these options up by name, so a renamed option must change in both places.
    QList<QCommandLineOption> options = command_line::loginOptions();
    options += {valued(QStringLiteral("company"), QStringLiteral("N"), QStringLiteral("the company reported on")),
                valued(QStringLiteral("pdf"), QStringLiteral("FILE"), QStringLiteral("writes the report to FILE")),
                valued(QStringLiteral("png"), QStringLiteral("DIR"),
                       QStringLiteral("writes its pages to DIR as PNG images instead")),
                valued(QStringLiteral("language"), QStringLiteral("1|2|3"),
                       QStringLiteral("the module's language (default 1)"))};
    return options;
}

// The parser and the help text both take this list, so the help shows just the options that the
// parser accepts.
QList<QCommandLineOption> allOptions(const reports::ReportDescription& report) {
    return commonOptions() + report.headless.options + QList<QCommandLineOption>{command_line::helpOption()};
}

// What the person asked of the run, read from the command line.
struct ReportRequest {
    // Once readRequest has returned, exactly one of pdf and pngDir is filled; runReportCommand
    // relies on this and tests only pdf.
    std::string database, user, password;
    int company = 0;
    std::string pdf, pngDir;
    int language = 1;
};

// Each refusal is a std::invalid_argument, which runReportCommand turns into the usage text and
// status 2.
ReportRequest readRequest(const QCommandLineParser& parser) {
    ReportRequest r;
    r.database = command_line::text(parser, QStringLiteral("db"));
    r.user = command_line::text(parser, QStringLiteral("user"));
    r.password = command_line::password(parser);
    if (r.database.empty() || r.user.empty()) throw std::invalid_argument("--db and --user are required");
    // The result is an optional, so this check refuses an absent company rather than the number 0.
    const auto company = command_line::wholeNumber<int>(parser, QStringLiteral("company"));
    if (!company) throw std::invalid_argument("--company is required");
    r.company = *company;
    r.language = command_line::wholeNumber<int>(parser, QStringLiteral("language"), 1, 3).value_or(1);
    r.pdf = command_line::text(parser, QStringLiteral("pdf"));
    r.pngDir = command_line::text(parser, QStringLiteral("png"));
    if (r.pdf.empty() == r.pngDir.empty()) throw std::invalid_argument("give exactly one of --pdf FILE and --png DIR");
    return r;
}

// Qt Gui lays out and draws the pages: no display, and a private runtime
// folder, which a batch run may lack.
void prepareHeadlessGui() {
    // Must run before QGuiApplication is constructed, since Qt chooses its platform plugin there.
    // A value already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const QString runtime = QDir::tempPath() + QString("/relatorios-runtime-%1").arg(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
}

// Pages are padded to three digits, so page 7 of r203 is r203-007.png, while page 1000 simply
// takes four. removeStalePages matches this pattern, so the two must change together.
QString pageFile(const QString& folder, const std::string& report, int page) {
    return QString("%1/%2-%3.png").arg(folder, QString::fromStdString(report)).arg(page, 3, 10, QChar('0'));
}

// Page images of an earlier, longer report in the folder would read as pages
// of this one: those of ours numbered beyond the new last page go.
void removeStalePages(const QString& folder, const std::string& report, int pageCount) {
    const QString name = QString::fromStdString(report);
    // The wildcard below only narrows the listing; this expression decides. After a 12-page r203,
    // r203-013.png goes, while r203-012.png and a file such as r203-cover.png stay. The name is
    // escaped so that its characters match literally.
    const QRegularExpression page(QStringLiteral("^%1-(\\d{3,})\\.png$").arg(QRegularExpression::escape(name)));
    const QDir dir(folder);
    for (const QString& file : dir.entryList({name + QStringLiteral("-*.png")}, QDir::Files)) {
        const auto match = page.match(file);
        if (match.hasMatch() && match.captured(1).toLongLong() > pageCount) QFile::remove(dir.filePath(file));
    }
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The process's peak resident memory in MB, from /proc (-1 where there is none).
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    // The kernel gives the figure in kB: "VmHWM: 204800 kB" is cut to "204800" and becomes 200 MB.
    // An empty line means the end of the file, as a blank line would still hold its newline.
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

QString synopsis(const reports::ReportDescription& report) {
    return QStringLiteral(
               "relatorios %1 --db DIR --user USER [--password-file FILE|- | --password P] --company N %2 "
               "(--pdf FILE | --png DIR) [--language 1|2|3]")
        .arg(QString::fromStdString(report.name), report.headless.synopsis);
}
}  // namespace

std::string reportCommandHelp(const reports::ReportDescription& report) {
    return report.title.toStdString() + "\n" + command_line::help(synopsis(report), allOptions(report)) +
           command_line::kPasswordNote;
}

int runReportCommand(const reports::ReportDescription& report, int argc, char** argv, const QStringList& args) {
    const std::string command = "relatorios " + report.name;
    QCommandLineParser parser;
    // addOptions returns false when a name is already taken. That is a mistake in the report's
    // description, not in the command line, so the logic_error is thrown outside the try below and
    // does not end as status 2.
    if (!parser.addOptions(allOptions(report)))
        throw std::logic_error("the report " + report.name + " adds an option every report's command already has");
    ReportRequest request;
    std::unique_ptr<reports::HeadlessRun> run;
    try {
        command_line::parse(parser, args);
        // Tested before readRequest, so --help works without the required options.
        if (parser.isSet(QStringLiteral("help"))) {
            std::cout << reportCommandHelp(report);
            return 0;
        }
        request = readRequest(parser);
        // The report reads its own options inside the same try, so a std::invalid_argument from it
        // also gives the usage and status 2.
        run = report.headless.read(parser);
    } catch (const std::invalid_argument& e) {
        std::cerr << command << ": " << e.what() << "\n"
                  << command_line::usage(synopsis(report), QString::fromStdString(command) + " --help");
        return 2;
    }
    prepareHeadlessGui();
    // Has to exist before the layout starts and stay alive until the last page is drawn, hence a
    // local of the whole function.
    QGuiApplication app(argc, argv);
    const std::string server = platform::db::serverNameOf(request.database);
    if (!platform::db::driverFor(server)) {
        std::cerr << command << ": '" << platform::db::shownAddress(request.database)
                  << "' is neither a database folder nor a PostgreSQL server address\n";
        return 1;
    }

    // The module's own connection: logged in, role enabled, company set.
    TDataModule_Library dataModule(nullptr);
    // The parameters and the language are set before openOwn, which logs in with them.
    platform::db::ParameterList params;
    params.set("SERVER NAME", server);
    params.set("USER NAME", request.user);
    params.set("PASSWORD", request.password);
    params.set("DEFAULT COMPANY", std::to_string(request.company));
    dataModule.Database1.setParams(params);
    dataModule.setActiveLanguage(request.language);
    // The "whole run" figure counts from here, so it leaves out option parsing and Qt's start-up.
    const auto started = Clock::now();
    dataModule.Database1.openOwn();  // user login, then the role
    const double login = secondsSince(started);

    const auto queryStarted = Clock::now();
    // If a later step throws, the destructor clears the progress line before the caller prints the
    // message.
    TerminalProgress progress;
    progress.step(QStringLiteral("Consultando o banco de dados..."));
    run->open(request.company);  // a refusal is the exception's message
    const double queryOpen = secondsSince(queryStarted);

    // Upper case is for the messages only; the PNG files use report.name as it is.
    const QString shownName = QString::fromStdString(report.name).toUpper();
    const auto layoutStarted = Clock::now();
    // Wraps the run's rows to time their fetching, which happens during the layout and is moved to
    // the query's figure below.
    platform::report::TimedPipeline rows(run->rows());
    if (!request.pdf.empty()) {
        // Each page is written on the second core while the next is laid out,
        // and leaves memory once written: nothing here shows it again.
        platform::report::PdfStreamTimes pdf;
        // The pages are released once written, so only the page count is asked of the document
        // afterwards.
        const auto document =
            platform::report::generatePdf(run->report(), rows, QString::fromStdString(request.pdf),
                                          progress.generationOptions(), &pdf, platform::report::WrittenPages::Release);
        // Covers layout, row fetching and the writing left after the layout. With 10 s here, 1 s
        // after the layout and 3 s of fetching, the layout is reported as 6 s. Writing done beside
        // the layout overlaps it and is not subtracted.
        const double layoutAndPdf = secondsSince(layoutStarted);
        progress.clear();
        std::cout << shownName.toStdString() << " written to " << request.pdf << " (" << document->pageCount()
                  << " pages)\n";
        // The query's time is its opening plus the rows fetched while the layout ran.
        std::fprintf(stderr,
                     "login %.3f s, query %.3f s, layout %.3f s, PDF %.3f s (beside the layout; %.3f s after it), "
                     "whole run %.3f s, peak memory %.1f MB\n",
                     login, queryOpen + rows.fetchSeconds(),
                     layoutAndPdf - pdf.afterLayoutSeconds - rows.fetchSeconds(), pdf.writingSeconds,
                     pdf.afterLayoutSeconds, secondsSince(started), peakMegabytes());
        return 0;
    }
    // Here the whole document is laid out before the first image is written, unlike the PDF path.
    const auto document = platform::report::generate(run->report(), rows, progress.generationOptions());
    const double layout = secondsSince(layoutStarted) - rows.fetchSeconds();
    progress.step(QStringLiteral("Gravando %1 páginas...").arg(document->pageCount()));
    const auto pngStarted = Clock::now();
    const QString folder = QString::fromStdString(request.pngDir);
    QDir().mkpath(folder);
    // Pages count from 0 in the document and from 1 in the file names.
    for (int page = 0; page < document->pageCount(); ++page)
        platform::report::writePng(*document, page, pageFile(folder, report.name, page + 1));
    // Comes after the writing, so if a page fails to write with an exception, the older files
    // beyond the new count are still there.
    removeStalePages(folder, report.name, document->pageCount());
    progress.clear();
    std::cout << shownName.toStdString() << " written to " << request.pngDir << " (" << document->pageCount()
              << " PNG pages)\n";
    std::fprintf(
        stderr, "login %.3f s, query %.3f s, layout %.3f s, PNG %.3f s, whole run %.3f s, peak memory %.1f MB\n", login,
        queryOpen + rows.fetchSeconds(), layout, secondsSince(pngStarted), secondsSince(started), peakMegabytes());
    return 0;
}
