#include "forms/base/consult_form5.h"

#include "forms/data/db_grid.h"
#include "forms/sql/sql_lines.h"
#include "platform/db/query.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/guard.h"
#include "platform/ui/wait_cursor.h"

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
    platform::ui::connectGuarded(B_Localiza, &QToolButton::clicked, this,
                                 [this](bool) { B_LocalizaClick(B_Localiza); });
}

TF_Consult_Form5::~TF_Consult_Form5() = default;

QPrintDialog* TF_Consult_Form5::PrintDialog1() {
    if (!printDialog_) {
        printer_ = std::make_unique<QPrinter>();
        printDialog_ = new QPrintDialog(printer_.get(), this);
        printDialog_->setObjectName(QStringLiteral("PrintDialog1"));
    }
    return printDialog_;
}

void TF_Consult_Form5::B_LocalizaClick(QObject*) { platform::ui::clearFocusRunningExit(this); }

void TF_Consult_Form5::CliqueTitulo(forms::DBGrid* grid, int column) {
    platform::ui::WaitCursor wait;
    platform::db::Query* query = grid ? grid->query() : nullptr;
    if (!query) return;
    forms::sql::Lines lines = query->lines();
    forms::sql::orderByColumn(lines, grid->fieldName(column), true);
    query->setLines(std::move(lines));
    grid->openQuery();
}

void TF_Consult_Form5::bindTitleClick(forms::DBGrid* grid) {
    platform::ui::connectGuarded(grid, &forms::DBGrid::titleClicked, this,
                                 [this, grid](int column) { CliqueTitulo(grid, column); });
}
