#pragma once
#include <QImage>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

namespace platform::db {
class Query;
}
namespace platform::report {
class Report;
}

// What the user chose in the R203 window, as the run reads it.
struct R203Escolha {
    double codigoEmpresa = 0;
    QString textoRomaneio;    // the manifest field's text ("0" for none)
    double romaneio = 0;      // its numeric value
    double dataInicial = -1;  // day counts; not above zero when empty
    double dataFinal = -1;
    bool dataInicialIncompleta = false;  // a date begun in the field but not finished
    bool dataFinalIncompleta = false;
};

// A refusal of the run: the message to show and the field to focus.
class R203Aviso : public std::runtime_error {
public:
    enum class Tipo { Advertencia, Informacao };
    enum class Foco { Nenhum, DataInicial, DataFinal };
    R203Aviso(Tipo tipo, const QString& texto, Foco foco = Foco::Nenhum)
            : std::runtime_error(texto.toStdString()), tipo(tipo), texto(texto), foco(foco) {}
    Tipo tipo;
    QString texto;
    Foco foco;
};

// The manifest as the window describes it: its number, a blank and its date
// in the connection's date format; empty when there is no such manifest.
std::string DescricaoRomaneioR203(std::int64_t romaneio);

// The period check: complete and ordered, else the warning and the field to
// focus.
std::optional<R203Aviso> ValidaPeriodo(double dataInicial, double dataFinal);

// A date field left half typed, named in the module's language: it holds no
// date, yet "informe a data" would tell the person to do what they did.
std::optional<R203Aviso> ValidaDatasIncompletas(const R203Escolha& escolha);

// Which filter the last run used: exactly one of them is 1 after a run that
// got past the date comparison.
struct R203Filtros {
    int vFiltroRomaneio = 0;
    int vFiltroPeriodo = 0;
};

// Steps of the run from the date comparison to the opened query: switches the
// query's optional clauses so that exactly one filter is active, binds the
// parameters and opens it. Throws R203Aviso for a date half typed, the comparison, the period
// check and an empty result (the query then stays open and empty); database
// errors pass through. `progress` is asked while the query runs (see
// Query::setProgress): when it says true the query stops and
// platform::db::QueryCancelled is thrown.
void PreparaRelatorioR203(platform::db::Query& query, const R203Escolha& escolha, R203Filtros& filtros,
                          const std::function<bool(long rowsRead)>& progress = {});

// The texts the report's header and footer show for a run.
struct R203Cabecalho {
    QString usuario;           // the database user
    QString empresa;           // as the company list shows it
    QString textoRomaneio;     // the manifest field's text
    QString textoDataInicial;  // the date fields' texts (dd/mm/yyyy)
    QString textoDataFinal;
    R203Filtros filtros;
};

// Fills the header and footer labels before printing.
void PreencheCabecalhoR203(platform::report::Report& report, const R203Cabecalho& cabecalho);

// Puts the logo into the header image; an empty image leaves it empty.
void PoeLogoR203(platform::report::Report& report, const std::optional<QImage>& logo);
