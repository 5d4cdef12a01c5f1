#pragma once
#include "platform/soap/data_object.h"

#include <QByteArray>
#include <QString>

// SOAP 1.1 RPC/encoded requests, as an RPC-style interface's binding sends
// them: the body holds an element named after the operation, in the
// interface's namespace, whose encodingStyle names SOAP encoding; each
// argument (a member of the request, see requestTypeOf) follows as an
// unqualified accessor that states its type with xsi:type, a null one as
// xsi:nil. Arguments are values (strings, numbers, booleans, decimals,
// date-times, bytes, enumerations, untyped values); an object, an array or
// an XML document is refused with a MessageError, as is any text XML cannot
// carry.
namespace soap {

inline constexpr const char* kEncodingNamespace = "http://schemas.xmlsoap.org/soap/encoding/";

QByteArray writeRpcEnvelope(const DataObject& request, const QString& operation, const QString& operationNamespace);

}  // namespace soap
