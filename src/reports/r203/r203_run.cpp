/*
 * Checks the user's choice, sets up and opens the report query, and fills the header and footer
 * texts. PreparaRelatorioR203 does the checks in a fixed order, leaves one optional clause active
 * and records it in R203Filtros. PreencheCabecalhoR203 must then receive the flags of that same
 * run, or the header would describe another selection than the rows. Refusals travel as R203Aviso:
 * the check functions return it and the preparation throws it.
 */
#include "reports/r203/r203_run.h"

#include "dbhelpers/clausulas.h"
#include "dbhelpers/query_helpers.h"
#include "platform/db/query.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/report/report.h"

using platform::db::DateTime;
using platform::db::Query;
using platform::report::ImageElement;
using platform::report::Label;

// In Oracle joining a null date adds nothing, so a manifest without a date still gives its number
// and a blank.
std::string DescricaoRomaneioR203(std::int64_t romaneio) {
    return GetValorTabela("dorvel_ven.romaneio r", "r.sequencial_romaneio||' '||r.data", "sequencial_romaneio", "",
                          platform::db::Value(romaneio), AliasRelatorios())
        .toString();
}

std::optional<R203Aviso> ValidaPeriodo(double dataInicial, double dataFinal) {
    using A = R203Aviso;
    // Written as "not above zero" so that -1, 0 and NaN all count as missing; both dates are
    // tested before they are compared.
    if (!(dataInicial > 0))
        return A(A::Tipo::Advertencia, QStringLiteral("ATENÇÃO: É necessário informar a data inicial"),
                 A::Foco::DataInicial);
    if (!(dataFinal > 0))
        return A(A::Tipo::Advertencia, QStringLiteral("ATENÇÃO: É necessário informar a data final"),
                 A::Foco::DataFinal);
    if (dataFinal < dataInicial)
        return A(A::Tipo::Advertencia, QStringLiteral("ATENÇÃO: A data final deve ser maior ou igual a data inicial."),
                 A::Foco::DataInicial);
    return std::nullopt;
}

std::optional<R203Aviso> ValidaDatasIncompletas(const R203Escolha& escolha) {
    using A = R203Aviso;
    // Portuguese, Spanish, English.
    static const char* const inicial[] = {"ATENÇÃO: A data inicial está incompleta",
                                          "ATENCIÓN: La fecha inicial está incompleta",
                                          "WARNING: The start date is incomplete"};
    static const char* const final_[] = {"ATENÇÃO: A data final está incompleta",
                                         "ATENCIÓN: La fecha final está incompleta",
                                         "WARNING: The end date is incomplete"};
    const int language = platform::i18n::LanguageDispatcher::main().activeLanguage();
    // Languages 1 to 3 map to entries 0 to 2; any other number falls back to Portuguese, so the
    // index stays inside both arrays.
    const int index = language >= 1 && language <= 3 ? language - 1 : 0;
    if (escolha.dataInicialIncompleta)
        return A(A::Tipo::Advertencia, QString::fromUtf8(inicial[index]), A::Foco::DataInicial);
    if (escolha.dataFinalIncompleta)
        return A(A::Tipo::Advertencia, QString::fromUtf8(final_[index]), A::Foco::DataFinal);
    return std::nullopt;
}

void PreparaRelatorioR203(Query& query, const R203Escolha& escolha, R203Filtros& filtros,
                          const std::function<bool(long rowsRead)>& progress) {
    using A = R203Aviso;
    // Cleared before the first check, so a refusal there leaves no flag of an earlier run behind.
    filtros = {};
    if (auto aviso = ValidaDatasIncompletas(escolha)) throw *aviso;
    // Made for both filters. A manifest run with both dates at -1 passes, since they are equal; a
    // start of 45000 with an empty end of -1 is refused here, before ValidaPeriodo is reached.
    if (escolha.dataFinal < escolha.dataInicial)
        throw A(A::Tipo::Advertencia, QStringLiteral("Atenção! A Data Inicial não pode ser maior que a Data Final"));

    // The text decides, not the number: "0", even with blanks around it, selects the period, and
    // any other text selects the manifest.
    if (escolha.textoRomaneio.trimmed() != QStringLiteral("0")) filtros.vFiltroRomaneio = 1;
    else filtros.vFiltroPeriodo = 1;

    // Both clauses go off first because the query may still carry the filter of an earlier run;
    // the branches below switch on one. The names are those in the ROMANEIO and PERIODO markers of
    // the query text.
    AtivaClausulas(query, {"ROMANEIO", "PERIODO"}, false);
    query.close();

    if (filtros.vFiltroRomaneio == 1) {
        AtivaClausulas(query, {"ROMANEIO"}, true);
        query.bind("romaneio", escolha.romaneio);
    }
    if (filtros.vFiltroPeriodo == 1) {
        if (auto aviso = ValidaPeriodo(escolha.dataInicial, escolha.dataFinal)) throw *aviso;
        AtivaClausulas(query, {"PERIODO"}, true);
        query.bind("data_inicial", DateTime{escolha.dataInicial});
        query.bind("data_final", DateTime{escolha.dataFinal});
    }
    query.bind("codigo_empresa", escolha.codigoEmpresa);
    // Asked only while the query runs: the layout reads the rows afterwards
    // with progress of its own.
    query.setProgress(progress);
    // The destructor removes the callback on a normal return and also when open or the
    // empty-result check throws, so it cannot be called once this function has ended.
    struct ProgressOff {
        Query& query;
        ~ProgressOff() { query.setProgress({}); }
    } progressOff{query};
    query.open();
    if (query.eof()) throw A(A::Tipo::Informacao, QStringLiteral("Não há dados para a Impressão do Relatório! "));
}

void PreencheCabecalhoR203(platform::report::Report& report, const R203Cabecalho& c) {
    report.element<Label>(QStringLiteral("ppNomeUsuario")).text = QStringLiteral("Usuário: ") + c.usuario;
    report.info.author = c.usuario;
    report.element<Label>(QStringLiteral("ppLblEmpresa")).text = c.empresa;
    report.element<Label>(QStringLiteral("ppLblRomaneio")).text =
        c.filtros.vFiltroRomaneio == 1 ? c.textoRomaneio.trimmed() : QStringLiteral("< Todos >");
    report.element<Label>(QStringLiteral("ppLblPeriodo")).text =
        c.filtros.vFiltroPeriodo == 1 ? c.textoDataInicial + QStringLiteral(" a ") + c.textoDataFinal : QString();
}

void PoeLogoR203(platform::report::Report& report, const std::optional<QImage>& logo) {
    // Without a logo an empty image is still assigned, which clears one left from an earlier run.
    report.element<ImageElement>(QStringLiteral("ppLogo")).image = logo ? *logo : QImage();
}
