/*
 * Adds the consultation buttons to the inherited tool strip and connects Locate; the other buttons
 * get no handler here. A title click travels from the grid's signal through a guarded connection
 * to CliqueTitulo, which passes the grid on to the search code for ordering. The print dialog and
 * its printer are made together on the first request and then reused.
 */
#include "forms/base/consult_form5.h"

#include "forms/data/db_grid.h"
#include "forms/search/search_query.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/guard.h"

#include <QPrintDialog>
#include <QPrinter>
#include <QToolButton>

TF_Consult_Form5::TF_Consult_Form5(QWidget* parent) : TF_Single_Form5(parent) {
    setObjectName(QStringLiteral("F_Consult_Form5"));
    setWindowTitle(QStringLiteral("F_Consult_Form5"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    B_Sair->setToolTip(QStringLiteral("Fechar a janela"));

    auto& strip = toolStrip();
    ToolButton1 = strip.addDivider(QStringLiteral("ToolButton1"), 8);
    B_Localiza = strip.addButton(QStringLiteral("B_Localiza"), QStringLiteral("&Localizar"),
                                 QStringLiteral("Localiza um registro"));
    b_detalhe = strip.addButton(QStringLiteral("b_detalhe"), QStringLiteral("&Detalhes"),
                                QStringLiteral("Exibir detalhes do item selecionado"));
    b_imprime = strip.addButton(QStringLiteral("b_imprime"), QStringLiteral("&Imprime"),
                                QStringLiteral("Imprimir os dados da consulta"));
    b_grafico = strip.addButton(QStringLiteral("b_grafico"), QStringLiteral("&Gráfico"),
                                QStringLiteral("Exibir o gráfico da consulta"));
    b_grafico->hide();
    // The lambda calls through the virtual method, so a descendant's override runs without
    // connecting the button again.
    platform::ui::connectGuarded(B_Localiza, &QToolButton::clicked, this,
                                 [this](bool) { B_LocalizaClick(B_Localiza); });
}

// Defined here because the header only forward-declares QPrinter, and the unique_ptr needs the
// complete type to delete it.
TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    if (!printDialog_) {
        // The printer comes first because the dialog works on it through a plain pointer.
        printer_ = std::make_unique<QPrinter>();
        printDialog_ = new QPrintDialog(printer_.get(), this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return printDialog_;
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) { platform::ui::clearFocusRunningExit(this); }

void TF_Consult_Form5::CliqueTitulo(forms::DBGrid* grid, int column) {
    // A click on a grid that has no query yet is ignored.
    if (grid && grid->query()) forms::search::applyTitleOrder(*grid, column, true);
}

void TF_Consult_Form5::bindTitleClick(forms::DBGrid* grid) {
    platform::ui::connectGuarded(grid, &forms::DBGrid::titleClicked, this,
                                 [this, grid](int column) { CliqueTitulo(grid, column); });
}
