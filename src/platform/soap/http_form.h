#pragma once
#include "platform/soap/data_object.h"

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

// The parameters of a plain-HTTP binding (HTTP GET or POST): each stored
// argument of a request (see requestTypeOf) as a name and its text, encoded
// as application/x-www-form-urlencoded, the same text for a GET query
// string and a POST body. Every byte other than letters, digits and "-._~"
// is percent-encoded (a space too, so that readers that take "+" for a space
// and readers that do not agree).
namespace soap {

using FormParameters = std::vector<std::pair<QString, QString>>;

// Arguments are values; an object, an array or an XML document, and a text
// with an unpaired surrogate (which has no UTF-8 form), are refused with a
// MessageError. A null value travels as an empty text.
FormParameters formParametersOf(const DataObject& request);
QByteArray formEncoded(const FormParameters& parameters);

}  // namespace soap
