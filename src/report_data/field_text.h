#pragma once
#include "platform/db/value.h"

#include <QString>
#include <QVariant>

namespace report_data {

// The text a field shows for its value, with the module's separators and
// short date format: "1234,5" for a number, "01/02/2024" for a date, with
// " hh:mm:ss" when it has a time of day, "(BLOB)" for binary data, and an
// empty text for null.
QString fieldText(const platform::db::Value& value);

// A database value as the report engine takes it: qint64, double, QString,
// QDate (a whole day) or QDateTime, QByteArray, or a null QVariant.
QVariant toVariant(const platform::db::Value& value);

}  // namespace report_data
