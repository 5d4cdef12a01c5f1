#pragma once
#include "forms/data/query_model.h"
#include "forms/search/search_types.h"
#include "forms/search/search_window.h"

#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QLabel;
class QTableView;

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
class TF_PesquisaGlobal5Report : public forms::search::SearchWindow {
    Q_OBJECT
public:
    explicit TF_PesquisaGlobal5Report(QWidget* parent = nullptr);

    TParametrosPesquisa parametrosPesquisa;

    // The values of column ResultField (as texts) of the chosen row, or of
    // every ticked row in query order; no list when cancelled or failed.
    std::optional<std::vector<std::string>> Open();

    void B_LocalizaClick(QObject* Sender);
    void chkAtivosClick(QObject* Sender);
    void chkInativosClick(QObject* Sender);
    void cxGrid1DBTableView1DblClick(QObject* Sender);
    void b_SelecionarTodosClick(QObject* Sender);
    void b_DesmarcarTodosClick(QObject* Sender);
    void b_InverterSelecaoClick(QObject* Sender);

    // Components.
    QWidget* Panel3 = nullptr;
    QWidget* Panel4 = nullptr;
    QWidget* Panel5 = nullptr;
    QAction* N2 = nullptr;
    QAction* SelecionarTodos1 = nullptr;  // Ctrl+T
    QAction* DesmarcarTodos1 = nullptr;   // Ctrl+D
    QAction* InverterSelecao1 = nullptr;  // Ctrl+I
    QAction* Localizar1 = nullptr;        // PopupMenu2's item
    QWidget* pnlAtivo = nullptr;
    QCheckBox* chkAtivos = nullptr;
    QCheckBox* chkInativos = nullptr;
    QWidget* pnlMultiplasSelecao = nullptr;
    QToolButton* b_SelecionarTodos = nullptr;
    QToolButton* b_DesmarcarTodos = nullptr;
    QToolButton* b_InverterSelecao = nullptr;
    QLabel* lblMarcados = nullptr;  // "3 de 12 marcados"
    QTableView* cxGrid1 = nullptr;

    // Names of the grid's eleven column slots.
    forms::search::SlotModel& slotModel() { return *slots_; }
    forms::QueryModel& rows() { return rows_; }
    bool activePanelShown() const;
    int currentRow() const;

protected:
    void FormShow() override;
    void done(int result) override;  // FormCloseQuery: reset unless accepted
    void runSearch() override;

private:
    void Reset();
    void openQuery();
    void setAllTicks(int mode);  // 1 select, 0 clear, -1 invert
    void showTickedCount();

    forms::QueryModel rows_;
    forms::search::SlotModel* slots_ = nullptr;
    bool tickingAll_ = false;  // a tick command runs: the count waits for its end
};

extern TF_PesquisaGlobal5Report* F_PesquisaGlobal5Report;
