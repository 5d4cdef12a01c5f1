// R203 benchmark: on a demo database of 1,000,000 lots, the time and peak
// memory from the run's start to the PDF for one month, one year and one
// manifest, the share of that time spent in the database, and the report
// query through the module's query layer against the same SQL run bare on
// SQLite. Each case runs in a process of its own so its peak memory is its
// own. Prints figures; never fails a build.
//
//   bench_r203 [DBDIR]        (default: /tmp/relatorios-bench-1m, built when missing)
#include "db/attached_database.h"
#include "db/demo_data.h"
#include "db/server_session.h"
#include "dbhelpers/clausulas.h"
#include "output/query_pipeline.h"
#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/dialect/oracle_functions.h"
#include "platform/db/dialect/oracle_to_sqlite.h"
#include "platform/db/query.h"
#include "platform/db/sql_parameters.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "platform/report/pdf_writer.h"
#include "platform/report/streamed_pdf.h"
#include "platform/report/timed_pipeline.h"
#include "reports/r203/r203_layout.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"
#include "r203_bench_cases.h"

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <sqlite3.h>

namespace {

using r203bench::Case;
using r203bench::Clock;
using r203bench::kCases;
using r203bench::seconds;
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

long long biggestManifest(const std::filesystem::path& db) {
    dorvel::embedded::AttachedDatabase conn(db);
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(conn.handle(),
                       "SELECT p.sequencial_romaneio FROM dorvel_ven.pedido p "
                       "JOIN dorvel_ven.item_pedido i ON i.sequencial_pedido = p.sequencial_pedido "
                       "JOIN dorvel_ven.item_pedido_lote ipl ON ipl.sequencial_item_pedido = i.sequencial_item_pedido "
                       "WHERE p.codigo_empresa = 1 GROUP BY 1 ORDER BY count(*) DESC LIMIT 1",
                       -1, &stmt, nullptr);
    long long manifest = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) manifest = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return manifest;
}

R203Escolha choiceFor(const Case& c, long long manifest) {
    R203Escolha e;
    e.codigoEmpresa = 1;
    if (c.manifest) {
        e.textoRomaneio = QString::number(manifest);
        e.romaneio = double(manifest);
    } else {
        e.textoRomaneio = "0";
        e.dataInicial = platform::toDayCount(c.from);
        e.dataFinal = platform::toDayCount(c.to);
    }
    return e;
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

int runOne(const std::filesystem::path& db, const Case& c, int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::db::Connection connection("Data_Base");
    platform::db::ParameterList params;
    params.set("SERVER NAME", db.string());
    params.set("USER NAME", "demo");
    params.set("PASSWORD", "demo");
    connection.setParams(params);
    connection.openOwn();  // the login is not part of the run
    const long long manifest = c.manifest ? biggestManifest(db) : 0;
    const double before = peakMb();

    const auto started = Clock::now();
    platform::db::Query query("Data_Base");
    query.setLines(R203QueryLines());
    R203Filtros filtros;
    PreparaRelatorioR203(query, choiceFor(c, manifest), filtros);
    const double openSeconds = seconds(started);
    auto report = CriaRelatorioR203();
    output::QueryPipeline rows(query);
    platform::report::TimedPipeline timed(rows);
    auto document = platform::report::generate(*report, timed);
    const double laidOut = seconds(started);
    const QString pdf = QString("/tmp/bench_r203_%1.pdf").arg(c.name);
    platform::report::writePdf(*document, pdf);
    const double total = seconds(started);
    const double inDatabase = openSeconds + timed.fetchSeconds();

    // The query alone: through the query layer, then bare.
    const auto layerStart = Clock::now();
    query.first();
    for (; !query.eof(); query.next())
        for (int f = 0; f < query.fieldCount(); ++f) query.field(f);
    const double layer = seconds(layerStart);
    const double bare = bareSqlite(db, query);

    std::printf("%-9s rows %7ld  pages %5d  run %7.3f s (query open %.3f, layout %.3f, pdf %.3f)  "
                "database %4.1f%%  peak %6.1f MB (at start %5.1f)  query layer %.3f s vs bare %.3f s = %.2fx\n",
                c.name, timed.rows(), document->pageCount(), total, openSeconds, laidOut - openSeconds,
                total - laidOut, 100.0 * inDatabase / total, peakMb(), before, layer, bare, layer / bare);
    // The zlib level of the PDF device, measured on these pages.
    for (int level : {1, 6}) {
        const QString levelPdf = QString("/tmp/bench_r203_%1_z%2.pdf").arg(c.name).arg(level);
        const auto levelStart = Clock::now();
        platform::report::PdfWriter writer(levelPdf, *document, level);
        for (int i = 0; i < document->pageCount(); ++i) writer.addPage(document->page(i));
        writer.finish(document->pageCount());
        const double levelSeconds = seconds(levelStart);
        std::printf("%-9s PDF at zlib level %d: %.3f s = %.0f pages/s, %.2f MB\n", c.name, level, levelSeconds,
                    document->pageCount() / levelSeconds, QFileInfo(levelPdf).size() / 1e6);
    }
    const int pages = document->pageCount();
    const double layoutSeconds = laidOut - openSeconds - timed.fetchSeconds();
    const double pdfSeconds = total - laidOut;
    document.reset();

    // Layout and PDF at once: pages written on a second thread as they are laid out.
    platform::report::TimedPipeline again(rows);
    platform::report::PdfStreamTimes times;
    const auto streamedStart = Clock::now();
    platform::report::generatePdf(*report, again, QString("/tmp/bench_r203_%1_streamed.pdf").arg(c.name), {}, &times);
    const double streamed = seconds(streamedStart) - again.fetchSeconds();
    std::printf("%-9s layout+PDF (rows fetched excluded): one after the other %.3f s = %.0f pages/s "
                "(layout %.3f, PDF %.3f); streamed on two threads %.3f s = %.0f pages/s (writer busy %.3f s)  "
                "peak %.1f MB\n",
                c.name, layoutSeconds + pdfSeconds, pages / (layoutSeconds + pdfSeconds), layoutSeconds, pdfSeconds,
                streamed, pages / streamed, times.writingSeconds, peakMb());
    return 0;
}

// The whole command as a user runs it: process start, login (user and role),
// query, layout and PDF, until the process has closed the file and exited.
void runEndToEnd(const std::filesystem::path& db, const Case& c, long long manifest) {
    const QString program = QCoreApplication::applicationDirPath() + "/relatorios";
    if (!QFile::exists(program)) return;
    QStringList args{"r203", "--db", QString::fromStdString(db.string()), "--user", "demo", "--password", "demo",
                     "--company", "1", "--pdf", QString("/tmp/bench_r203_cli_%1.pdf").arg(c.name)};
    if (c.manifest)
        args << "--manifest" << QString::number(manifest);
    else
        args << "--from" << c.from.toString("dd/MM/yyyy") << "--to" << c.to.toString("dd/MM/yyyy");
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
    if (c.manifest)
        args << "--manifest" << QString::number(manifest);
    else
        args << "--from" << c.from.toString(Qt::ISODate) << "--to" << c.to.toString(Qt::ISODate);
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
    if (argc == 4 && std::string(argv[1]) == "--one") {
        for (const Case& c : kCases)
            if (c.name == std::string(argv[3])) return runOne(argv[2], c, argc, argv);
        return 2;
    }
    const std::filesystem::path db = argc > 1 ? argv[1] : "/tmp/relatorios-bench-1m";
    if (!std::filesystem::exists(db / "dorvel.db")) {
        std::printf("building a demo database of 1,000,000 lots in %s ...\n", db.c_str());
        const auto t = Clock::now();
        dorvel::embedded::DemoOptions options;
        options.lots = 1000000;
        dorvel::embedded::buildDemoDatabase(db, options);
        std::printf("built in %.1f s\n", seconds(t));
    }
    for (const Case& c : kCases) {
        QProcess one;
        one.setProcessChannelMode(QProcess::ForwardedChannels);
        one.start(QString::fromLocal8Bit(argv[0]), {"--one", QString::fromStdString(db.string()), c.name});
        one.waitForFinished(-1);
    }
    const long long manifest = biggestManifest(db);
    {
        QCoreApplication app(argc, argv);
        for (const Case& c : kCases) runEndToEnd(db, c, manifest);
    }
    for (const Case& c : kCases) runPeer(db, c, manifest);
    return 0;
}
