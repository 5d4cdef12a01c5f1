/*
 * Turns single values into the text and XML Schema type name they travel with. Members go through
 * valueTextOf, which picks the accessor by the member's kind, while array items go through
 * itemText, which yields text alone. Both share the same helpers for booleans and doubles, so a
 * value reads the same in either place.
 */
#include "platform/soap/value_text.h"

#include "platform/soap/xml_out.h"

#include <cmath>

namespace soap {

// NaN and the infinities are handled first because QString::number spells them differently from
// XML Schema. Seventeen significant digits are enough for any 64-bit IEEE double to be read back
// unchanged: 0.1 gives 0.10000000000000001.
QString doubleText(double value) {
    if (std::isnan(value)) return QStringLiteral("NaN");
    if (std::isinf(value)) return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    return QString::number(value, 'g', 17);
}

namespace {
QString booleanText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The type comes from what the variant holds at run time, since the member's declaration says only
// anyType.
ValueText variantText(const QVariant& v) {
    if (v.isNull()) return {QStringLiteral("anyType"), {}, true};
    switch (v.typeId()) {
        case QMetaType::Bool:
            return {QStringLiteral("boolean"), booleanText(v.toBool())};
        case QMetaType::Int:
        case QMetaType::LongLong:
        // A 32-bit unsigned value can exceed int, for example 4000000000, but fits long.
        case QMetaType::UInt:
            return {QStringLiteral("long"), v.toString()};
        case QMetaType::Double:
            return {QStringLiteral("double"), doubleText(v.toDouble())};
        default:
            return {QStringLiteral("string"), v.toString()};
    }
}
}  // namespace

// Carries neither a type nor a nil mark, so a null variant can't be told from an empty text here.
QString itemText(ValueKind kind, const QVariant& value) {
    switch (kind) {
        case ValueKind::Boolean:
            return booleanText(value.toBool());
        case ValueKind::Double:
            return doubleText(value.toDouble());
        case ValueKind::Bytes:
            // Base64 is pure ASCII, so the Latin-1 conversion loses nothing: the bytes of "Man"
            // become "TWFu".
            return QString::fromLatin1(value.toByteArray().toBase64());
        default:
            return value.toString();
    }
}

std::optional<ValueText> valueTextOf(const DataObject& o, std::size_t i) {
    const MemberInfo& m = o.member(i);
    switch (m.kind) {
        case ValueKind::String:
        case ValueKind::WideString:
            return ValueText{QStringLiteral("string"), o.text(i)};
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte:
            // For these four kinds valueKindName is also the schema type name, so renaming one
            // there changes the message.
            return ValueText{QString::fromLatin1(valueKindName(m.kind)), QString::number(o.integer(i))};
        case ValueKind::Double:
            return ValueText{QStringLiteral("double"), doubleText(o.real(i))};
        case ValueKind::Boolean:
            return ValueText{QStringLiteral("boolean"), booleanText(o.boolean(i))};
        case ValueKind::Bytes:
            return ValueText{QStringLiteral("base64Binary"), QString::fromLatin1(o.bytes(i).toBase64())};
        case ValueKind::Enumeration: {
            const QString name = o.enumName(i);
            // An empty name is refused here, before it could be written as if it were a value.
            if (name.isEmpty())
                throw MessageError("member " + m.name + " of " + o.typeInfo().identifier +
                                   ": the values of enumeration " + m.type->identifier + " are not in the catalogue");
            return ValueText{QString::fromStdString(m.type->xmlName), name};
        }
        case ValueKind::Variant:
            return variantText(o.variant(i));
        case ValueKind::Decimal:
            // A null object becomes nil with its type kept, which differs from a value whose text
            // is empty.
            if (const auto* d = o.objectAs<TXSDecimal>(i))
                return ValueText{QStringLiteral("decimal"), d->DecimalString()};
            return ValueText{QStringLiteral("decimal"), {}, true};
        case ValueKind::DateTime:
            if (const auto* d = o.objectAs<TXSDateTime>(i))
                return ValueText{QStringLiteral("dateTime"), d->NativeToXS()};
            return ValueText{QStringLiteral("dateTime"), {}, true};
        case ValueKind::XmlDocument:
        case ValueKind::Object:
        case ValueKind::Array:
            // No single text can hold these, so the caller has to handle their content itself.
            // Listing them rather than using a default lets the compiler warn when a new kind is
            // not handled.
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace soap
