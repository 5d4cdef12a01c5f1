#pragma once
#include "forms/data/query_model.h"
#include "forms/search/search_controls.h"
#include "forms/search/search_types.h"
#include "platform/db/query.h"
#include "platform/ui/form.h"

#include <optional>
#include <string>
#include <vector>

class QAction;
class QCheckBox;
class QFrame;
class QLabel;
class QMenu;
class QTableView;
class QToolButton;

namespace forms::search {
class SlotModel;
}

// What a caller sets before every call of TF_PesquisaGlobal5Report::Open;
// the defaults are the values after a reset.
struct TParametrosPesquisa {
    std::string Sql;
    int ResultField = 1;      // 1-based, not counting SEL
    int DefaultField = 2;     // 1-based in the column list
    int DefaultOperator = 3;  // 1-based in the operator list: "Contendo"
    std::string nomeCampoAtivo;
    pgStyle Style = pgWordSearch;  // not read: the search panel always shows
    bool utilizaMultiplasSelecao = false;
};

// The look-up made for report filters: returns a list of values, lets the
// user tick any number of rows (kept in memory only, dropped by a new
// search) and restricts the rows to active or inactive records when the
// query has an active-flag column. One shared instance; every call starts
// from the reset parameters plus what the caller sets.
class TF_PesquisaGlobal5Report : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // The values of column ResultField (as texts) of the chosen row, or of
    // every ticked row in query order; no list when cancelled or failed.
    std::optional<std::vector<std::string>> Open();

    static std::string Predicado(const std::string& operador, const std::string& valor);

    void B_OKClick(QObject* Sender);
    void B_CancelaClick(QObject* Sender);
    void B_LocalizaClick(QObject* Sender);
    void OK1Click(QObject* Sender);
    void Cancela1Click(QObject* Sender);
    void Pesquisar1Click(QObject* Sender);
    void Localizar1Click(QObject* Sender);
    void Word_SearchChange(QObject* Sender);
    void Word_SearchKeyDown(QObject* Sender, int& Key, Qt::KeyboardModifiers Shift);
    void chkAtivosClick(QObject* Sender);
    void chkInativosClick(QObject* Sender);
    void cxGrid1DBTableView1DblClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);

    // Components.
    QWidget* Panel1 = nullptr;
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Pesquisar1 = nullptr;
    QAction* OK1 = nullptr;
    QAction* Cancela1 = nullptr;
    QAction* N2 = nullptr;
    QAction* SelecionarTodos1 = nullptr;  // Ctrl+T
    QAction* DesmarcarTodos1 = nullptr;   // Ctrl+D
    QAction* InverterSelecao1 = nullptr;  // Ctrl+I
    QMenu* PopupMenu2 = nullptr;
    QAction* Localizar1 = nullptr;
    QFrame* Panel_ToolBar = nullptr;
    QToolButton* B_OK = nullptr;
    QToolButton* B_Cancela = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* B_Tabela = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QLabel* lblMarcados = nullptr;  // "3 de 12 marcados"
    QTableView* cxGrid1 = nullptr;
    platform::db::Query Query;

    int Tag = 0;

    // Names of the grid's eleven column slots.
    forms::search::SlotModel& slotModel() { return *slots_; }
    forms::QueryModel& rows() { return rows_; }
    bool activePanelShown() const;
    int currentRow() const;

protected:
    void FormShow() override;
    void done(int result) override;  // FormCloseQuery: reset unless accepted

private:
    void Reset();
    void openQuery();
    void setAllTicks(int mode);  // 1 select, 0 clear, -1 invert
    void showTickedCount();

    forms::QueryModel rows_;
    forms::search::SlotModel* slots_ = nullptr;
    forms::search::SearchControls search_;
    bool tickingAll_ = false;  // a tick command runs: the count waits for its end
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
