#pragma once
#include "platform/soap/data_object.h"

#include <QString>
#include <optional>
#include <string>

// The lexical forms of XML Schema in which the values of data-contract
// members travel, shared by every binding (document/literal, RPC/encoded,
// plain HTTP).
namespace soap {

QString doubleText(double value);  // shortest exact form; NaN, INF, -INF

// A member that holds one value, as it travels: its XML Schema type (the
// local name, or the enumeration's XML name), its text, or nil.
struct ValueText {
    QString type;
    QString text;
    bool nil = false;
};

// The value of member `index` (stored or not); nullopt for a member that
// holds an object, an array or an XML document. Throws MessageError for an
// enumeration whose values the catalogue does not hold.
std::optional<ValueText> valueTextOf(const DataObject& object, std::size_t index);

// An array item held as a value (values()).
QString itemText(ValueKind kind, const QVariant& value);

}  // namespace soap
