#pragma once
#include "forms/sql/sql_lines.h"

#include <QStringList>
#include <string>

class QComboBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace forms::search {

// Operator lists of the search dialogs, in their order.
QStringList operatorsGeneration5();  // "Iniciado", "Finalizado", "Contendo", "=", ...
QStringList operatorsGeneration2();  // "Contendo", "Iniciado", "Finalizado", "=", ...

// The search controls the search dialogs share: the column list
// `ComboBox1`, the operator list `ComboBox2`, the search box `Word_Search`
// and the case options (upper case chosen at first). Created without layout.
struct SearchControls {
    QComboBox* ComboBox1 = nullptr;
    QComboBox* ComboBox2 = nullptr;
    QLineEdit* Word_Search = nullptr;
    QRadioButton* RadioMaiuscula = nullptr;
    QRadioButton* RadioMinuscula = nullptr;
    QRadioButton* RadioIdentico = nullptr;

    sql::CaseOption caseOption() const;
    std::string column() const;     // the column list's text
    std::string operation() const;  // the operator list's text
    std::string searchText() const;
    // The WHERE line of the current choices.
    std::string whereLine() const;
    // Fills the column list and selects entry `selected` (-1: none).
    void setColumns(const std::vector<std::string>& names, int selected);
    // The look-up's starting choices: the columns with one selected, and the
    // operator at its 1-based position (none when outside the list).
    void setChoices(const std::vector<std::string>& names, int selected, int defaultOperator);
};

SearchControls makeSearchControls(QWidget* parent, const QStringList& operators);

}  // namespace forms::search
