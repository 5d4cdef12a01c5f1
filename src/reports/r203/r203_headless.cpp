/*
 * Turns command-line options into an R203 run and hands its report and rows to whatever prints
 * them. The runner's read callback settles which selection was asked for and builds an
 * R203HeadlessRun; open then checks the company, completes the R203Escolha and has
 * PreparaRelatorioR203 open the query. Call open before printing, because it also installs the
 * beforePrint hook that fills the header and logo from members of the run. Bad options raise
 * std::invalid_argument in read, while the refusals of open are runtime errors.
 */
#include "reports/r203/r203_headless.h"

#include "dbhelpers/query_helpers.h"
#include "platform/core/day_count.h"
#include "platform/core/whole_number.h"
#include "platform/db/query.h"
#include "platform/i18n/format_settings.h"
#include "reports/r203/r203_data.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <QCommandLineParser>
#include <stdexcept>

namespace {

// A date typed as the window's date fields take it; empty stays empty. The
// module's dates start after 30/12/1899: an earlier one would read as none.
double dayCount(const QCommandLineParser& parser, const QString& option) {
    // An option left out and one given an empty value both come out as kNoDate, so whether it was
    // typed at all has to be asked of the parser, as read does.
    if (!parser.isSet(option)) return platform::kNoDate;
    const QString text = parser.value(option);
    if (text.isEmpty()) return platform::kNoDate;
    const std::string shown = "--" + option.toStdString();
    const auto date = platform::i18n::parseDate(text);
    if (!date || !date->isValid())
        throw std::invalid_argument(shown + " needs a date written dd/mm/yyyy, not '" + text.toStdString() + "'");
    const double days = platform::toDayCount(*date);
    // Day 0 is 30/12/1899, which the run would take for an empty field; the first date accepted is
    // day 1, 31/12/1899.
    if (!(days > 0))
        throw std::invalid_argument(shown + " needs a date after 30/12/1899, not '" + text.toStdString() + "'");
    return days;
}

// kNoDate gives an empty text, so both header dates stay blank in a manifest run.
QString dateText(double days) {
    return days > 0 ? platform::i18n::formatDate(platform::dateFromDayCount(days)) : QString();
}

// The company as the window's company list offers it, or nothing when the
// user may not see it.
std::optional<QString> permittedCompany(int code) {
    // The list query already filters by the user's permission, so an unknown company and a
    // forbidden one both end as nullopt.
    platform::db::Query q;
    q.setLines(R203EmpresaQueryLines());
    for (q.open(); !q.eof(); q.next())
        if (q.field("codigo_empresa").toInt() == code)
            return QString::fromStdString(q.field("razao_social").toString());
    return std::nullopt;
}

class R203HeadlessRun : public reports::HeadlessRun {
public:
    R203HeadlessRun(R203Escolha escolha, std::optional<std::int64_t> manifest)
            : escolha_(std::move(escolha)), manifest_(manifest) {}

    void open(int company) override {
        const auto companyName = permittedCompany(company);
        if (!companyName)
            throw std::runtime_error(QString("the company %1 is not one the user may see").arg(company).toStdString());
        escolha_.codigoEmpresa = company;
        if (manifest_) {
            // PreparaRelatorioR203 picks the filter by the text and binds the number, so both are
            // set from one value: 1234 gives 1234.0 and "1234".
            escolha_.romaneio = double(*manifest_);
            escolha_.textoRomaneio = QString::number(*manifest_);
            if (DescricaoRomaneioR203(*manifest_).empty()) throw std::runtime_error("Romaneio Inválido");
        } else {
            escolha_.textoRomaneio = QStringLiteral("0");
            // The window reads an empty final date as earlier than the initial
            // one; here it is an option left out, and the period check says so.
            if (escolha_.dataInicial > 0 && !(escolha_.dataFinal > 0))
                throw std::runtime_error("ATENÇÃO: É necessário informar a data final");
        }
        R203Filtros filtros;
        PreparaRelatorioR203(dados_.Q_RelatorioCarregamento, escolha_, filtros);  // R203Aviso: nothing to print
        // Built after the preparation, which fills filtros; those flags decide whether the header
        // shows the manifest or the period.
        cabecalho_ = {QString::fromStdString(GetUsuarioBanco()),
                      *companyName,
                      escolha_.textoRomaneio,
                      dateText(escolha_.dataInicial),
                      dateText(escolha_.dataFinal),
                      filtros};
        logo_ = GetLogoEmpresa();
        // The hook captures this and reads cabecalho_ and logo_ when printing starts, so the run
        // must stay alive and at the same address until then.
        dados_.RB_Relatorio->beforePrint = [this](platform::report::Report& report) {
            PreencheCabecalhoR203(report, cabecalho_);
            PoeLogoR203(report, logo_);
        };
    }

    platform::report::Report& report() override { return *dados_.RB_Relatorio; }
    platform::report::DataPipeline& rows() override { return dados_.ppDBPipeline1; }

private:
    R203Escolha escolha_;
    std::optional<std::int64_t> manifest_;
    R203Dados dados_;
    R203Cabecalho cabecalho_;
    std::optional<QImage> logo_;
};

}  // namespace

reports::HeadlessRunner r203HeadlessRunner() {
    reports::HeadlessRunner runner;
    runner.synopsis = QStringLiteral("(--from dd/mm/yyyy --to dd/mm/yyyy | --manifest N)");
    runner.options = {
        {QStringLiteral("from"), QStringLiteral("first billing day"), QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("to"), QStringLiteral("last billing day"), QStringLiteral("dd/mm/yyyy")},
        {QStringLiteral("manifest"), QStringLiteral("one loading manifest instead of a period"), QStringLiteral("N")},
    };
    runner.read = [](const QCommandLineParser& parser) -> std::unique_ptr<reports::HeadlessRun> {
        // Asks whether the options were given, not whether they hold a value: --from with an empty
        // text still counts as a period and is refused later, in open.
        const bool period = parser.isSet(QStringLiteral("from")) || parser.isSet(QStringLiteral("to"));
        std::optional<std::int64_t> manifest;
        if (parser.isSet(QStringLiteral("manifest"))) {
            if (period) throw std::invalid_argument("give either --manifest or --from and --to, not both");
            manifest = platform::wholeNumber("--manifest", parser.value(QStringLiteral("manifest")).toStdString());
            // The text "0" means no manifest, so letting it through would switch the run to the
            // period filter without dates.
            if (*manifest == 0) throw std::invalid_argument("--manifest must not be 0");
        } else if (!period) {
            throw std::invalid_argument("give --manifest N or --from and --to");
        }
        R203Escolha escolha;
        // In a manifest run both give kNoDate; being equal, they pass the date-order comparison
        // that PreparaRelatorioR203 makes for either filter.
        escolha.dataInicial = dayCount(parser, QStringLiteral("from"));
        escolha.dataFinal = dayCount(parser, QStringLiteral("to"));
        return std::make_unique<R203HeadlessRun>(std::move(escolha), manifest);
    };
    return runner;
}
