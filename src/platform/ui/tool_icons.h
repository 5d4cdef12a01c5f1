#pragma once
#include <QIcon>
#include <QString>

namespace platform::ui {

// Pictures of the module's tool buttons, drawn here so the windows look the
// same whatever icon theme the desktop has.
QIcon exitIcon();     // "Sair"
QIcon printerIcon();  // "Imprime"
QIcon previewIcon();  // "Visualiza"
enum class PageArrow { First, Prior, Next, Last };
QIcon pageArrowIcon(PageArrow arrow);
QIcon findIcon();             // the magnifying glass of a file button and of "Localizar"
QIcon okIcon();               // "OK", "Salvar"
QIcon cancelIcon();           // "Cancela"
QIcon tickIcon(bool ticked);  // select all (ticked), clear all
QIcon invertIcon();
QIcon calendarIcon();  // the calendar button of a date field

// The picture of a button the module's windows name (B_Sair, B_Imprime,
// B_Visualiza, B_Localiza, B_OK, B_Cancela, b_detalhe, b_SelecionarTodos...):
// the desktop icon theme's where it has one, else the module's own; a null
// icon for a name it does not know.
QIcon themeIcon(const QString& buttonName);

}  // namespace platform::ui
