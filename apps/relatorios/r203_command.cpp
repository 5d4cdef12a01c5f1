#include "r203_command.h"

#include "r203_options.h"
#include "terminal_progress.h"

#include "dbhelpers/query_helpers.h"
#include "host/data_module.h"
#include "platform/core/day_count.h"
#include "platform/db/address_secrets.h"
#include "platform/db/driver.h"
#include "platform/i18n/format_settings.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "platform/report/streamed_pdf.h"
#include "platform/report/timed_pipeline.h"
#include "reports/r203/r203_data.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>

namespace {

// A date typed as the window's date fields take it; empty stays empty. The
// module's dates start after 30/12/1899: an earlier one would read as none.
double dayCount(const std::optional<std::string>& text, const char* option) {
    if (!text || text->empty()) return platform::kNoDate;
    const auto date = platform::i18n::parseDate(QString::fromStdString(*text));
    if (!date || !date->isValid())
        throw std::invalid_argument(std::string(option) + " needs a date written dd/mm/yyyy, not '" + *text + "'");
    const double days = platform::toDayCount(*date);
    if (!(days > 0))
        throw std::invalid_argument(std::string(option) + " needs a date after 30/12/1899, not '" + *text + "'");
    return days;
}

// Page images of an earlier, longer report in the folder would read as pages
// of this one: those of ours numbered beyond the new last page go.
void removeStalePages(const QString& folder, int pageCount) {
    static const QRegularExpression page(QStringLiteral("^r203-(\\d{3,})\\.png$"));
    const QDir dir(folder);
    for (const QString& name : dir.entryList({QStringLiteral("r203-*.png")}, QDir::Files)) {
        const auto match = page.match(name);
        if (match.hasMatch() && match.captured(1).toLongLong() > pageCount) QFile::remove(dir.filePath(name));
    }
}

QString dateText(double days) {
    return days > 0 ? platform::i18n::formatDate(platform::dateFromDayCount(days)) : QString();
}

// The company as the window's company list offers it, or nothing when the
// user may not see it.
std::optional<QString> permittedCompany(int code) {
    platform::db::Query q;
    q.setLines(R203EmpresaQueryLines());
    for (q.open(); !q.eof(); q.next())
        if (q.field("codigo_empresa").toInt() == code)
            return QString::fromStdString(q.field("razao_social").toString());
    return std::nullopt;
}

using Clock = std::chrono::steady_clock;
double secondsSince(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// The process's peak resident memory in MB, from /proc (-1 where there is none).
double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly | QIODevice::Text)) return -1;
    for (QByteArray line; !(line = status.readLine()).isEmpty();)
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

int refuse(const QString& message) {
    std::cerr << "relatorios r203: " << message.toStdString() << "\n";
    return 1;
}

}  // namespace

int runR203Command(int argc, char** argv, const std::vector<std::string>& args) {
    R203Options o;
    R203Escolha escolha;
    try {
        o = R203Options::parse(args);
        escolha.dataInicial = dayCount(o.from, "--from");
        escolha.dataFinal = dayCount(o.to, "--to");
    } catch (const std::invalid_argument& e) {
        std::cerr << "relatorios r203: " << e.what() << "\n" << R203Options::usage();
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        // Qt wants a private runtime folder; a batch run may have none.
        const QString runtime = QDir::tempPath() + QString("/relatorios-runtime-%1").arg(getuid());
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    }
    QGuiApplication app(argc, argv);
    const std::string server = platform::db::serverNameOf(o.database);
    if (!platform::db::driverFor(server))
        return refuse(QString("'%1' is neither a database folder nor a PostgreSQL server address")
                          .arg(QString::fromStdString(platform::db::shownAddress(o.database))));

    // The module's own connection: logged in, role enabled, company set.
    TDataModule_Library dataModule(nullptr);
    platform::db::ParameterList params;
    params.set("SERVER NAME", server);
    params.set("USER NAME", o.user);
    params.set("PASSWORD", o.password);
    params.set("DEFAULT COMPANY", std::to_string(o.company));
    dataModule.Database1.setParams(params);
    dataModule.setActiveLanguage(o.language);
    const auto started = Clock::now();
    dataModule.Database1.openOwn();  // user login, then the role
    const double login = secondsSince(started);
    const auto queryStarted = Clock::now();

    const auto company = permittedCompany(o.company);
    if (!company) return refuse(QString("the company %1 is not one the user may see").arg(o.company));
    escolha.codigoEmpresa = o.company;
    if (o.manifest) {
        escolha.romaneio = double(*o.manifest);
        escolha.textoRomaneio = QString::number(*o.manifest);
        if (DescricaoRomaneioR203(*o.manifest).empty()) return refuse("Romaneio Inválido");
    } else {
        escolha.textoRomaneio = QStringLiteral("0");
        // The window reads an empty final date as earlier than the initial
        // one; here it is an option left out, and the period check says so.
        if (escolha.dataInicial > 0 && !(escolha.dataFinal > 0))
            return refuse(QStringLiteral("ATENÇÃO: É necessário informar a data final"));
    }

    TerminalProgress progress;
    R203Dados r203;
    R203Filtros filtros;
    progress.step(QStringLiteral("Consultando o banco de dados..."));
    try {
        PreparaRelatorioR203(r203.Q_RelatorioCarregamento, escolha, filtros);
    } catch (const R203Aviso& aviso) {
        return refuse(aviso.texto);
    }
    const double queryOpen = secondsSince(queryStarted);

    R203Cabecalho cabecalho{QString::fromStdString(GetUsuarioBanco()),
                            *company,
                            escolha.textoRomaneio,
                            dateText(escolha.dataInicial),
                            dateText(escolha.dataFinal),
                            filtros};
    const auto logo = GetLogoEmpresa();
    r203.RB_Relatorio->beforePrint = [&](platform::report::Report& report) {
        PreencheCabecalhoR203(report, cabecalho);
        PoeLogoR203(report, logo);
    };
    const auto layoutStarted = Clock::now();
    platform::report::TimedPipeline rows(r203.ppDBPipeline1);
    if (!o.pdf.empty()) {
        // Each page is written on the second core while the next is laid out,
        // and leaves memory once written: nothing here shows it again.
        platform::report::PdfStreamTimes pdf;
        const auto document =
            platform::report::generatePdf(*r203.RB_Relatorio, rows, QString::fromStdString(o.pdf),
                                          progress.generationOptions(), &pdf, platform::report::WrittenPages::Release);
        const double layoutAndPdf = secondsSince(layoutStarted);
        progress.clear();
        std::cout << "R203 written to " << o.pdf << " (" << document->pageCount() << " pages)\n";
        // The query's time is its opening plus the rows fetched while the layout ran.
        std::fprintf(stderr,
                     "login %.3f s, query %.3f s, layout %.3f s, PDF %.3f s (beside the layout; %.3f s after it), "
                     "whole run %.3f s, peak memory %.1f MB\n",
                     login, queryOpen + rows.fetchSeconds(),
                     layoutAndPdf - pdf.afterLayoutSeconds - rows.fetchSeconds(), pdf.writingSeconds,
                     pdf.afterLayoutSeconds, secondsSince(started), peakMegabytes());
        return 0;
    }
    const auto document = platform::report::generate(*r203.RB_Relatorio, rows, progress.generationOptions());
    const double layout = secondsSince(layoutStarted) - rows.fetchSeconds();
    progress.step(QStringLiteral("Gravando %1 páginas...").arg(document->pageCount()));
    const auto pngStarted = Clock::now();
    QDir().mkpath(QString::fromStdString(o.pngDir));
    for (int page = 0; page < document->pageCount(); ++page) {
        const QString file =
            QString("%1/r203-%2.png").arg(QString::fromStdString(o.pngDir)).arg(page + 1, 3, 10, QChar('0'));
        platform::report::writePng(*document, page, file);
    }
    removeStalePages(QString::fromStdString(o.pngDir), document->pageCount());
    progress.clear();
    std::cout << "R203 written to " << o.pngDir << " (" << document->pageCount() << " PNG pages)\n";
    std::fprintf(
        stderr, "login %.3f s, query %.3f s, layout %.3f s, PNG %.3f s, whole run %.3f s, peak memory %.1f MB\n", login,
        queryOpen + rows.fetchSeconds(), layout, secondsSince(pngStarted), secondsSince(started), peakMegabytes());
    return 0;
}
