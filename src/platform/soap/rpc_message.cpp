/*
 * Writes one request as a SOAP envelope whose single body element carries the stored members as
 * typed arguments, in member order. Each member is turned into text by valueTextOf, and its kind
 * decides whether its type is named in the schema namespace or in an enumeration's own.
 */
#include "platform/soap/rpc_message.h"

#include "platform/soap/soap_message.h"
#include "platform/soap/value_text.h"

namespace soap {

QByteArray writeRpcEnvelope(const DataObject& request, const QString& operation, const QString& operationNamespace) {
    QByteArray bytes;
    XmlOut out(&bytes);
    out.startDocument();
    out.startElement(QStringLiteral("s:Envelope"));
    out.declareNamespace(QStringLiteral("s"), kEnvelopeNamespace);
    out.declareNamespace(QStringLiteral("x"), kSchemaNamespace);
    out.declareNamespace(QStringLiteral("i"), kSchemaInstanceNamespace);
    out.startElement(QStringLiteral("s:Body"));
    out.attribute(QStringLiteral("s:encodingStyle"), kEncodingNamespace, "the encoding style");
    out.startElement(QStringLiteral("t:") + operation);
    out.declareNamespace(QStringLiteral("t"), operationNamespace);
    for (std::size_t i = 0; i < request.memberCount(); ++i) {
        if (!request.isStored(i)) continue;
        const MemberInfo& m = request.member(i);
        const std::string what = "argument " + m.name + " of " + operation.toStdString();
        const auto value = valueTextOf(request, i);
        // A member without a text form stops the whole request; the bytes written so far are local
        // and are dropped with the exception.
        if (!value)
            throw MessageError(what + " holds " + valueKindName(m.kind) +
                               "; an RPC/encoded request carries values only");
        out.startElement(QString::fromStdString(m.name));
        // A null argument gets the nil mark alone, with neither a type nor text.
        if (value->nil) {
            out.attribute(QStringLiteral("i:nil"), QStringLiteral("true"), what);
        } else if (m.kind == ValueKind::Enumeration) {  // typed in the enumeration's own namespace
            // Declared on the argument itself, since two enumerations may lie in different
            // namespaces and both use the prefix "e".
            out.declareNamespace(QStringLiteral("e"), QString::fromStdString(m.type->namespaceUri));
            out.attribute(QStringLiteral("i:type"), "e:" + value->type, what);
        } else {
            out.attribute(QStringLiteral("i:type"), "x:" + value->type, what);
        }
        if (!value->nil) out.characters(value->text, what);
        out.endElement();
    }
    out.endElement();
    out.endElement();
    out.endElement();
    out.endDocument();
    return bytes;
}

}  // namespace soap
