#pragma once
#include "output/print_form5.h"
#include "platform/db/query.h"
#include "reports/r203/r203_report.h"

#include <QPointer>

class DateEdit;
class QComboBox;
class QLabel;
class QToolButton;
class TNumEdit;

// "R203 - Relatório de Carregamento": the user picks a company and either a
// billing period or one loading manifest, then previews or prints the
// loading-traceability report. Both tool-strip buttons run B_ImprimeClick,
// which tells them apart by the sender.
class TF_RRelatorioCarregamentoRastreabilidade : public TF_Print_Form5 {
    Q_OBJECT
public:
    explicit TF_RRelatorioCarregamentoRastreabilidade(QWidget* parent = nullptr);
    ~TF_RRelatorioCarregamentoRastreabilidade() override;

    QLabel* Label2 = nullptr;
    QComboBox* DBLookupComboBox1 = nullptr;
    QLabel* Label1 = nullptr;
    DateEdit* edtDataInicial = nullptr;
    QLabel* Label4 = nullptr;
    DateEdit* edtDataFinal = nullptr;
    QLabel* Label3 = nullptr;
    TNumEdit* edtRomaneio = nullptr;
    QToolButton* b_romaneio = nullptr;
    QLabel* lblRomaneio = nullptr;

    // The company list: the companies the database user may see.
    platform::db::Query Q_Empresa;
    // Q_RelatorioCarregamento, RB_Relatorio, ppDBPipeline1 and the output settings.
    R203Relatorio R203;

    double vFiltroRomaneio = 0;
    double vFiltroPeriodo = 0;
    output::PrintableReport* Relatorio = nullptr;

    void edtRomaneioExit(QObject* Sender);
    void b_romaneioClick(QObject* Sender);
    void B_ImprimeClick(QObject* Sender) override;
    void RB_RelatorioBeforePrint();

    // The selected company: the combo box's, or the list's first row when the
    // combo box shows none.
    double codigoEmpresaSelecionada() const;
    // The manifest search's SQL for the selected company and the period shown.
    std::string sqlPesquisaRomaneio() const;

protected:
    void FormShow() override;

private:
    void buildFields();
    void setToday();
    void focusFor(const R203Aviso& aviso);

    int logoTag_ = 0;  // the logo is loaded at most once in the window's life
};

extern QPointer<TF_RRelatorioCarregamentoRastreabilidade> F_RRelatorioCarregamentoRastreabilidade;
