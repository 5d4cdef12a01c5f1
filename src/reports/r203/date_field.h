#pragma once
#include <QDateEdit>

// A date edit that may hold no date: typed as dd/mm/yyyy or picked from its
// calendar, shown empty when cleared. Its value is the module's day count,
// not above zero when it is empty.
class DateField : public QDateEdit {
    Q_OBJECT
public:
    explicit DateField(QWidget* parent = nullptr);

    double date() const;          // platform::kNoDate when empty
    void setDate(double days);    // not above zero: empty
    void clearDate();
    bool isEmpty() const;
    QString dateText() const;     // "dd/mm/yyyy", empty when empty
};
