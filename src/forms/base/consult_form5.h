#pragma once
#include "forms/base/single_form5.h"

#include <memory>
#include <string>

class QPrintDialog;
class QPrinter;
class QToolButton;

namespace forms {
class DBGrid;
}

// A consultation window: Locate, Details, Print and Chart on the strip, a
// printer-selection dialog for descendants, and re-ordering of a grid's
// query by a click on a column title (CliqueTitulo, bound by descendants
// with bindTitleClick).
class TF_Consult_Form5 : public TF_Single_Form5 {
    Q_OBJECT
public:
    explicit TF_Consult_Form5(QWidget* parent = nullptr);
    ~TF_Consult_Form5() override;

    QWidget* ToolButton1 = nullptr;
    QToolButton* B_Localiza = nullptr;
    QToolButton* b_detalhe = nullptr;
    QToolButton* b_imprime = nullptr;
    QToolButton* b_grafico = nullptr;
    // Created on first use (a printer is looked up only then).
    QPrintDialog* PrintDialog1();

    // Takes the focus off the focused field so its exit handling runs
    // first; a descendant's B_LocalizaClick calls this before its own work.
    virtual void B_LocalizaClick(QObject* Sender);

    // Orders the grid's query by the clicked column, ascending; a click
    // replaces any earlier ordering. An error of the database goes on to
    // the caller (the error handler, when bound with bindTitleClick).
    void CliqueTitulo(forms::DBGrid* grid, int column);
    void bindTitleClick(forms::DBGrid* grid);

private:
    std::unique_ptr<QPrinter> printer_;
    QPrintDialog* printDialog_ = nullptr;
};
