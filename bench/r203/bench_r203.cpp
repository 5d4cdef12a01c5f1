// R203 benchmark: on demo databases of 1,000,000 lots built from the same
// seed, one month, one year and one manifest on the embedded engine and,
// given a server, on PostgreSQL: the time from the run's start to the PDF
// (query, layout, PDF) and the report query through the module's query
// layer against the same statement read bare (sqlite3 / libpq), printed as
// one table, both engines side by side. On the embedded engine each case
// runs in a process of its own so that its peak memory is its own, and
// also prints the PDF device's figures, the command end to end and the
// ReportLab peer. Prints figures; never fails a build.
//
//   bench_r203 [DBDIR] [--server ADMIN-URI] [--lots N]
//     DBDIR: the embedded database (default /tmp/relatorios-bench-<N>, built when missing)
//     ADMIN-URI: a PostgreSQL database owner's or superuser's URI; the demo is
//       loaded beside it once per size (make bench gives it a private cluster:
//       scripts/test-postgres.sh run)
#include "db/attached_database.h"
#include "db/demo/demo_data.h"
#include "db/erp_database.h"
#include "db/server_session.h"
#include "platform/db/connection.h"
#include "platform/db/dialect/oracle_functions.h"
#include "platform/db/dialect/oracle_to_sqlite.h"
#include "platform/db/sql_parameters.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/streamed_pdf.h"
#include "r203_bench_cases.h"
#include "r203_server_bench.h"

#include <sqlite3.h>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>

namespace {

using namespace r203bench;

// This process's own peak resident memory (VmHWM starts again at exec;
// getrusage's maximum would carry the parent's over).
double peakMb() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    double kb = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmHWM: %lf kB", &kb) == 1) break;
    std::fclose(status);
    return kb / 1024.0;
}

// The same statement the query layer sends, stepped bare through SQLite's C API.
double bareSqlite(const std::filesystem::path& db, const platform::db::Query& prepared) {
    dorvel::embedded::AttachedDatabase conn(db);
    platform::db::dialect::registerOracleFunctions(conn.handle());
    const auto parsed = platform::db::parseParameters(prepared.text());
    const platform::db::dialect::OracleToSqlite translator(
        {dorvel::embedded::routineNames(), dorvel::embedded::sessionTables()});
    const std::string sql = translator.translate(parsed.engineText);
    const auto started = Clock::now();
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &stmt, nullptr);
    for (std::size_t i = 0; i < parsed.names.size(); ++i) {
        const auto value = prepared.parameter(parsed.names[i]);
        const int index = int(i + 1);
        if (value.kind() == platform::db::ValueKind::DateTime) {
            const std::string iso = platform::toIsoText(value.toDateTime().days);
            sqlite3_bind_text(stmt, index, iso.c_str(), -1, SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_double(stmt, index, value.toDouble());
        }
    }
    long rows = 0;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) sqlite3_column_value(stmt, c);
        ++rows;
    }
    sqlite3_finalize(stmt);
    return seconds(started);
}

// The line a case's process ends with, for the table its parent prints.
void printFigures(const Figures& f) {
    std::printf("figures %ld %d %.6f %.6f %.6f %.6f %.6f %.6f\n", f.rows, f.pages, f.query, f.layout, f.pdf, f.total,
                f.layer, f.bare);
}

bool parseFigures(const QByteArray& line, Figures& f) {
    return std::sscanf(line.constData(), "figures %ld %d %lf %lf %lf %lf %lf %lf", &f.rows, &f.pages, &f.query,
                       &f.layout, &f.pdf, &f.total, &f.layer, &f.bare) == 8;
}

void openEmbedded(platform::db::Connection& connection, const std::filesystem::path& db) {
    platform::db::ParameterList params;
    params.set("SERVER NAME", db.string());
    params.set("USER NAME", "demo");
    params.set("PASSWORD", "demo");
    connection.setParams(params);
    connection.openOwn();  // the login is not part of the run
}

int runOne(const std::filesystem::path& db, const Case& c, long long manifest, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::db::Connection connection("Data_Base");
    openEmbedded(connection, db);
    const double before = peakMb();

    TimedReport run(choiceFor(c, manifest), QString("/tmp/bench_r203_%1.pdf").arg(c.name));
    compareWithBare(run.query, run.figures, [&] { return bareSqlite(db, run.query); });
    const Figures& f = run.figures;
    std::printf("embedded %-9s peak %6.1f MB (at start %5.1f)  database %4.1f%% of the run\n", c.name, peakMb(), before,
                100.0 * f.query / f.total);
    // The zlib level of the PDF device, measured on these pages.
    for (int level : {1, 6}) {
        const QString levelPdf = QString("/tmp/bench_r203_%1_z%2.pdf").arg(c.name).arg(level);
        const auto levelStart = Clock::now();
        platform::report::PdfWriter writer(levelPdf, *run.document, level);
        for (int i = 0; i < f.pages; ++i) writer.addPage(run.document->page(i));
        writer.finish(f.pages);
        const double levelSeconds = seconds(levelStart);
        std::printf("embedded %-9s PDF at zlib level %d: %.3f s = %.0f pages/s, %.2f MB\n", c.name, level, levelSeconds,
                    f.pages / levelSeconds, QFileInfo(levelPdf).size() / 1e6);
    }
    run.document.reset();

    // Layout and PDF at once: pages written on a second thread as they are laid out.
    platform::report::TimedPipeline again(run.rows);
    platform::report::PdfStreamTimes times;
    const auto streamedStart = Clock::now();
    platform::report::generatePdf(*run.report, again, QString("/tmp/bench_r203_%1_streamed.pdf").arg(c.name), {},
                                  &times);
    const double streamed = seconds(streamedStart) - again.fetchSeconds();
    std::printf(
        "embedded %-9s layout+PDF (rows fetched excluded): one after the other %.3f s = %.0f pages/s; "
        "streamed on two threads %.3f s = %.0f pages/s (writer busy %.3f s)  peak %.1f MB\n",
        c.name, f.layout + f.pdf, f.pages / (f.layout + f.pdf), streamed, f.pages / streamed, times.writingSeconds,
        peakMb());
    std::fflush(stdout);
    printFigures(f);
    return 0;
}

// Runs a case on the embedded engine in a process of its own; passes its
// lines on and keeps its figures.
Figures runEmbedded(const char* program, const std::filesystem::path& db, const Case& c, long long manifest) {
    QProcess one;
    one.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    one.start(QString::fromLocal8Bit(program),
              {"--one", QString::fromStdString(db.string()), c.name, QString::number(manifest)});
    one.waitForFinished(-1);
    Figures figures;
    for (const QByteArray& line : one.readAllStandardOutput().split('\n'))
        if (!parseFigures(line, figures) && !line.isEmpty()) std::printf("%s\n", line.constData());
    if (one.exitCode() != 0)
        std::printf("embedded %-9s the case's process failed (exit code %d)\n", c.name, one.exitCode());
    std::fflush(stdout);
    return figures;
}

// The whole command as a user runs it: process start, login (user and role),
// query, layout and PDF, until the process has closed the file and exited.
void runEndToEnd(const std::filesystem::path& db, const Case& c, long long manifest) {
    const QString program = QCoreApplication::applicationDirPath() + "/relatorios";
    if (!QFile::exists(program)) return;
    QStringList args{"r203",
                     "--db",
                     QString::fromStdString(db.string()),
                     "--user",
                     "demo",
                     "--password",
                     "demo",
                     "--company",
                     "1",
                     "--pdf",
                     QString("/tmp/bench_r203_cli_%1.pdf").arg(c.name)};
    if (c.manifest) args << "--manifest" << QString::number(manifest);
    else args << "--from" << c.from.toString("dd/MM/yyyy") << "--to" << c.to.toString("dd/MM/yyyy");
    std::vector<double> runs;
    QByteArray phases;
    for (int i = 0; i < 3; ++i) {
        QProcess command;
        const auto started = Clock::now();
        command.start(program, args);
        if (!command.waitForFinished(600000) || command.exitCode() != 0) {
            std::printf("%-9s end to end: relatorios r203 failed: %s\n", c.name,
                        command.readAllStandardError().trimmed().constData());
            return;
        }
        runs.push_back(seconds(started));
        phases = command.readAllStandardError().trimmed();
    }
    std::sort(runs.begin(), runs.end());
    std::printf("%-9s end to end (relatorios r203, login included) median of 3: %.3f s  [last run: %s]\n", c.name,
                runs[1], phases.constData());
}

void runPeer(const std::filesystem::path& db, const Case& c, long long manifest) {
    const QString script = QStringLiteral(RELATORIOS_PEER_SCRIPT);
    if (!QFile::exists(script) || !QFile::exists("/usr/bin/python3")) return;
    QStringList args{script, QString::fromStdString(db.string()), "1"};
    if (c.manifest) args << "--manifest" << QString::number(manifest);
    else args << "--from" << c.from.toString(Qt::ISODate) << "--to" << c.to.toString(Qt::ISODate);
    args << "--pdf" << QString("/tmp/bench_r203_peer_%1.pdf").arg(c.name);
    QProcess peer;
    peer.start("/usr/bin/python3", args);
    if (!peer.waitForFinished(600000) || peer.exitCode() != 0) {
        std::printf("%-9s ReportLab peer did not run: %s\n", c.name, peer.readAllStandardError().trimmed().constData());
        return;
    }
    std::printf("%-9s ReportLab peer: %s\n", c.name, peer.readAllStandardOutput().trimmed().constData());
}

}  // namespace

int main(int argc, char** argv) {
    dorvel::registerDatabaseEngines();
    if (argc == 5 && std::string(argv[1]) == "--one") {
        for (const Case& c : kCases)
            if (c.name == std::string(argv[3])) return runOne(argv[2], c, std::stoll(argv[4]), argc, argv);
        return 2;
    }
    std::filesystem::path db;
    std::string serverUri;
    std::int64_t lots = 1000000;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--server" && i + 1 < argc) serverUri = argv[++i];
        else if (arg == "--lots" && i + 1 < argc) lots = std::stoll(argv[++i]);
        else if (!arg.starts_with("--") && db.empty()) db = arg;
        else {
            std::fprintf(stderr, "usage: bench_r203 [DBDIR] [--server ADMIN-URI] [--lots N]\n");
            return 2;
        }
    }
    if (db.empty()) db = "/tmp/relatorios-bench-" + std::to_string(lots);
    if (!std::filesystem::exists(db / "dorvel.db")) {
        std::printf("embedded: building a demo database of %lld lots in %s ...\n", static_cast<long long>(lots),
                    db.c_str());
        const auto t = Clock::now();
        dorvel::embedded::DemoOptions options;
        options.lots = lots;
        dorvel::embedded::buildDemoDatabase(db, options);
        std::printf("embedded: built in %.1f s\n", seconds(t));
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    long long manifest = 0;
    {
        platform::db::Connection connection("Data_Base");
        openEmbedded(connection, db);
        manifest = biggestManifest();
    }
    std::fflush(stdout);
    std::vector<TableRow> table;
    for (const Case& c : kCases) table.push_back({c.name, "embedded", runEmbedded(argv[0], db, c, manifest)});
    if (!serverUri.empty()) {
        try {
            ServerBench server(serverUri, lots);
            if (const long long theirs = biggestManifest(); theirs != manifest)
                std::printf(
                    "server: the biggest manifest is %lld there, %lld on the embedded engine: the data "
                    "differ; both run %lld\n",
                    theirs, manifest, manifest);
            for (const Case& c : kCases)
                table.insert(std::find_if(table.begin(), table.end(),
                                          [&](const TableRow& row) { return row.caseName == c.name; }) +
                                 1,
                             {c.name, "postgres", server.run(c, manifest)});
        } catch (const std::exception& e) {
            std::printf("server: not run: %s\n", e.what());
        }
    }
    for (const Case& c : kCases) runEndToEnd(db, c, manifest);
    for (const Case& c : kCases) runPeer(db, c, manifest);
    printTable(table);
    return 0;
}
