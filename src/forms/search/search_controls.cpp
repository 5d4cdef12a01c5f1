/*
 * Builds the column, operator, text and case-option widgets of a search and turns their current
 * state into a WHERE line. makeSearchControls creates the widgets under one parent, setColumns or
 * setChoices fills and preselects the lists, and whereLine reads the widgets anew at each call.
 * The struct holds plain pointers to widgets their Qt parent owns, so it must not be used once
 * that parent is gone.
 */
#include "forms/search/search_controls.h"

#include "forms/search/column_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>

namespace forms::search {

QStringList operatorsGeneration5() { return {"Iniciado", "Finalizado", "Contendo", "=", "<", "<=", ">", ">=", "<>"}; }

QStringList operatorsGeneration2() { return {"Contendo", "Iniciado", "Finalizado", "=", "<", "<=", ">", ">=", "<>"}; }

sql::CaseOption SearchControls::caseOption() const {
    if (RadioMaiuscula->isChecked()) return sql::CaseOption::Upper;
    if (RadioMinuscula->isChecked()) return sql::CaseOption::Lower;
    // Identical is the fallback, so it is also the answer when no option is checked.
    return sql::CaseOption::Identical;
}

std::string SearchControls::column() const { return ComboBox1->currentText().toStdString(); }
std::string SearchControls::operation() const { return ComboBox2->currentText().toStdString(); }
std::string SearchControls::searchText() const { return Word_Search->text().toStdString(); }

std::string SearchControls::whereLine() const {
    return sql::whereLine(column(), searchText(), caseOption(), operation());
}

void SearchControls::setColumns(const std::vector<std::string>& names, int selected) {
    ComboBox1->clear();
    for (const std::string& name : names) ComboBox1->addItem(QString::fromStdString(name));
    // Filling an empty combo box makes its first entry current by itself, so the choice is set
    // after the loop. With -1, column() then returns an empty string.
    ComboBox1->setCurrentIndex(selected);
}

void SearchControls::setChoices(const std::vector<std::string>& names, int selected, int defaultOperator) {
    setColumns(names, selected);
    // The operators stay as makeSearchControls filled them; their count bounds the position that
    // listIndex converts.
    ComboBox2->setCurrentIndex(listIndex(defaultOperator, ComboBox2->count()));
}

SearchControls makeSearchControls(QWidget* parent, const QStringList& operators) {
    SearchControls c;
    c.ComboBox1 = new QComboBox(parent);
    c.ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    c.ComboBox2 = new QComboBox(parent);
    c.ComboBox2->setObjectName(QStringLiteral("ComboBox2"));
    c.ComboBox2->addItems(operators);
    c.Word_Search = new QLineEdit(parent);
    c.Word_Search->setObjectName(QStringLiteral("Word_Search"));

    QFont caseFont(QStringLiteral("Tahoma"));
    caseFont.setPixelSize(9);
    caseFont.setBold(true);
    const auto radio = [&](const char* name, const char* caption) {
        auto* r = new QRadioButton(QString::fromUtf8(caption), parent);
        r->setObjectName(QString::fromLatin1(name));
        r->setFont(caseFont);
        return r;
    };
    c.RadioMaiuscula = radio("RadioMaiuscula", "&Maiúsculas");
    c.RadioMinuscula = radio("RadioMinuscula", "Mi&núsculas");
    c.RadioIdentico = radio("RadioIdentico", "&Idêntico");
    // Radio buttons with the same parent exclude each other, so checking this one settles the
    // state of all three.
    c.RadioMaiuscula->setChecked(true);
    return c;
}

}  // namespace forms::search
