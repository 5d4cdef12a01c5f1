#include "platform/soap/soap_message.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <cmath>
#include <set>
#include <string>

namespace soap {

MessageError::~MessageError() = default;

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

bool carriableInXml(const QString& text) {
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 && u != '\t' && u != '\n' && u != '\r') return false;
        if (u == 0xFFFE || u == 0xFFFF) return false;
    }
    return true;
}

std::string itemNameOf(const DataObject& o, const MemberInfo& m, const RemotableRegistry& registry) {
    if (auto name = registry.arrayItemName(o.typeInfo(), m.name)) return *name;
    return m.type->itemName;
}

// ---- writing ---------------------------------------------------------------

class Writer {
public:
    Writer(QByteArray& out, const RemotableRegistry& registry) : w_(&out), registry_(registry) {}

    void document(const DataObject& o, const QString& name, const QString& ns, bool envelope) {
        w_.writeStartDocument();
        // Each element that introduces a prefix is written by its qualified
        // name and declares the prefix itself.
        if (envelope) {
            w_.writeStartElement("s:Envelope");
            w_.writeNamespace(kEnvelopeNamespace, "s");
            w_.writeStartElement(kEnvelopeNamespace, "Body");
        }
        std::set<std::string> namespaces;
        collectNamespaces(o, namespaces);
        namespaces.erase(ns.toStdString());
        // Prefixes rather than a default namespace, so that an embedded XML
        // document's unqualified elements stay in no namespace.
        w_.writeStartElement("t:" + name);
        w_.writeNamespace(ns, "t");
        w_.writeNamespace(kSchemaInstanceNamespace, "i");
        int prefix = 0;
        for (const std::string& other : namespaces) w_.writeNamespace(q(other), QString("a%1").arg(++prefix));
        members(o);
        w_.writeEndElement();
        if (envelope) {
            w_.writeEndElement();
            w_.writeEndElement();
        }
        w_.writeEndDocument();
    }

private:
    void collectNamespaces(const DataObject& o, std::set<std::string>& out) {
        out.insert(o.typeInfo().namespaceUri);
        for (std::size_t i = 0; i < o.memberCount(); ++i) {
            if (!o.isStored(i)) continue;
            const MemberInfo& m = o.member(i);
            if (m.kind == ValueKind::Object) {
                if (const auto* child = dynamic_cast<const DataObject*>(o.object(i))) collectNamespaces(*child, out);
            } else if (m.kind == ValueKind::Array) {
                out.insert(m.type->namespaceUri);
                if (o.hasObjectItems(i))
                    for (const auto& item : o.items(i))
                        if (const auto* child = dynamic_cast<const DataObject*>(item.get())) collectNamespaces(*child, out);
            }
        }
    }

    void nil(const QString& ns, const QString& name) {
        w_.writeStartElement(ns, name);
        w_.writeAttribute(kSchemaInstanceNamespace, "nil", "true");
        w_.writeEndElement();
    }

    void text(const QString& ns, const QString& name, const QString& value, const std::string& what) {
        if (!carriableInXml(value))
            throw MessageError(what + " holds a character that XML cannot carry");
        w_.writeTextElement(ns, name, value);
    }

    void object(const DataObject& o, const QString& name, const QString& ns) {
        w_.writeStartElement(ns, name);
        members(o);
        w_.writeEndElement();
    }

    static QString number(double v) {
        if (std::isnan(v)) return "NaN";
        if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
        return QString::number(v, 'g', 17);
    }

    void variant(const QString& ns, const QString& name, const QVariant& v, const std::string& what) {
        if (v.isNull()) return nil(ns, name);
        QString type = "string", value = v.toString();
        switch (v.typeId()) {
        case QMetaType::Bool: type = "boolean"; value = v.toBool() ? "true" : "false"; break;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::UInt: type = "long"; break;
        case QMetaType::Double: type = "double"; value = number(v.toDouble()); break;
        default: break;
        }
        w_.writeStartElement(ns, name);
        w_.writeAttribute(kSchemaInstanceNamespace, "type", "x:" + type);
        w_.writeNamespace(kSchemaNamespace, "x");
        if (!carriableInXml(value)) throw MessageError(what + " holds a character that XML cannot carry");
        w_.writeCharacters(value);
        w_.writeEndElement();
    }

    void document(const QString& ns, const QString& name, const XmlDocument& doc, const std::string& what) {
        w_.writeStartElement(ns, name);
        QXmlStreamReader r(doc.xml);
        XmlTokenCopier copier;
        while (!r.atEnd()) {
            r.readNext();
            if (r.tokenType() == QXmlStreamReader::DTD) throw MessageError(what + " carries a document type declaration");
            if (r.tokenType() != QXmlStreamReader::StartDocument && r.tokenType() != QXmlStreamReader::EndDocument &&
                !r.hasError())
                copier.copy(r, w_);
        }
        if (r.hasError()) throw MessageError(what + " is not well-formed XML: " + r.errorString().toStdString());
        w_.writeEndElement();
    }

    QString value(ValueKind kind, const QVariant& v) {
        switch (kind) {
        case ValueKind::Boolean: return v.toBool() ? "true" : "false";
        case ValueKind::Double: return number(v.toDouble());
        case ValueKind::Bytes: return QString::fromLatin1(v.toByteArray().toBase64());
        default: return v.toString();
        }
    }

    void members(const DataObject& o) {
        const QString ns = q(o.typeInfo().namespaceUri);
        for (std::size_t i = 0; i < o.memberCount(); ++i) {
            if (!o.isStored(i)) continue;
            const MemberInfo& m = o.member(i);
            const QString name = q(m.name);
            const std::string what = "member " + m.name + " of " + o.typeInfo().identifier;
            switch (m.kind) {
            case ValueKind::String:
            case ValueKind::WideString: text(ns, name, o.text(i), what); break;
            case ValueKind::Int:
            case ValueKind::Long:
            case ValueKind::Short:
            case ValueKind::UnsignedByte: w_.writeTextElement(ns, name, QString::number(o.integer(i))); break;
            case ValueKind::Double: w_.writeTextElement(ns, name, number(o.real(i))); break;
            case ValueKind::Boolean: w_.writeTextElement(ns, name, o.boolean(i) ? "true" : "false"); break;
            case ValueKind::Bytes: w_.writeTextElement(ns, name, QString::fromLatin1(o.bytes(i).toBase64())); break;
            case ValueKind::Enumeration: {
                const QString e = o.enumName(i);
                if (e.isEmpty())
                    throw MessageError(what + ": the values of enumeration " + m.type->identifier +
                                       " are not in the catalogue");
                w_.writeTextElement(ns, name, e);
                break;
            }
            case ValueKind::Variant: variant(ns, name, o.variant(i), what); break;
            case ValueKind::XmlDocument:
                if (const auto doc = o.document(i)) document(ns, name, *doc, what);
                else nil(ns, name);
                break;
            case ValueKind::Decimal:
                if (const auto* d = o.objectAs<TXSDecimal>(i)) w_.writeTextElement(ns, name, d->DecimalString());
                else nil(ns, name);
                break;
            case ValueKind::DateTime:
                if (const auto* d = o.objectAs<TXSDateTime>(i)) w_.writeTextElement(ns, name, d->NativeToXS());
                else nil(ns, name);
                break;
            case ValueKind::Object:
                if (const auto* child = o.objectAs<DataObject>(i)) object(*child, name, ns);
                else nil(ns, name);
                break;
            case ValueKind::Array: array(o, i, ns, name, what); break;
            }
        }
    }

    void array(const DataObject& o, std::size_t i, const QString& ns, const QString& name, const std::string& what) {
        const MemberInfo& m = o.member(i);
        const QString itemNs = q(m.type->namespaceUri);
        const QString itemName = q(itemNameOf(o, m, registry_));
        w_.writeStartElement(ns, name);
        if (o.hasObjectItems(i)) {
            for (const auto& item : o.items(i)) {
                const TRemotable* raw = item.get();
                if (!raw) nil(itemNs, itemName);
                else if (const auto* d = dynamic_cast<const TXSDecimal*>(raw)) w_.writeTextElement(itemNs, itemName, d->DecimalString());
                else if (const auto* t = dynamic_cast<const TXSDateTime*>(raw)) w_.writeTextElement(itemNs, itemName, t->NativeToXS());
                else object(*static_cast<const DataObject*>(raw), itemName, itemNs);
            }
        } else {
            for (const QVariant& v : o.values(i)) {
                if (v.isNull() && m.type->itemKind != ValueKind::String) nil(itemNs, itemName);
                else text(itemNs, itemName, value(m.type->itemKind, v), what);
            }
        }
        w_.writeEndElement();
    }

    QXmlStreamWriter w_;
    const RemotableRegistry& registry_;
};

// ---- reading ---------------------------------------------------------------

class Reader {
public:
    Reader(const QByteArray& xml, const RemotableRegistry& registry, const MessageLimits& limits)
        : registry_(registry), limits_(limits) {
        if (xml.size() > limits.maxMessageBytes)
            throw MessageError("the message has " + std::to_string(xml.size()) + " bytes, more than the " +
                               std::to_string(limits.maxMessageBytes) + " a message may have");
        r_.addData(xml);
    }

    std::unique_ptr<DataObject> element(const TypeInfo& cls) {
        nextStart();
        auto result = object(cls);
        finish();
        return result;
    }

    std::unique_ptr<DataObject> envelope(const TypeInfo& cls) {
        nextStart();
        expect(kEnvelopeNamespace, "Envelope");
        nextStart();
        if (r_.namespaceUri() == QLatin1String(kEnvelopeNamespace) && r_.name() == QLatin1String("Header")) {
            skipElement();
            nextStart();
        }
        expect(kEnvelopeNamespace, "Body");
        nextStart();
        if (r_.namespaceUri() == QLatin1String(kEnvelopeNamespace) && r_.name() == QLatin1String("Fault")) fault();
        auto result = object(cls);
        nextEnd();  // Body
        nextEnd();  // Envelope
        finish();
        return result;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        throw MessageError("line " + std::to_string(r_.lineNumber()) + ", column " +
                           std::to_string(r_.columnNumber()) + ": " + what);
    }

    QXmlStreamReader::TokenType next() {
        const auto token = r_.readNext();
        if (r_.hasError()) fail("the message is not well-formed XML: " + r_.errorString().toStdString());
        switch (token) {
        case QXmlStreamReader::DTD: fail("the message carries a document type declaration, which SOAP forbids");
        case QXmlStreamReader::EntityReference: fail("the message refers to an entity, which SOAP forbids");
        case QXmlStreamReader::StartElement:
            if (++depth_ > limits_.maxDepth)
                fail("elements nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
            break;
        case QXmlStreamReader::EndElement: --depth_; break;
        default: break;
        }
        return token;
    }

    // Moves to the next start element; only white space may stand before it.
    void nextStart() {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::StartElement: return;
            case QXmlStreamReader::Characters:
                if (!r_.isWhitespace()) fail("text where an element was expected");
                break;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument: fail("the message ends where an element was expected");
            default: break;
            }
        }
    }

    void nextEnd() {
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::EndElement: return;
            case QXmlStreamReader::StartElement:
                fail("unexpected element <" + r_.name().toString().toStdString() + ">");
            case QXmlStreamReader::Characters:
                if (!r_.isWhitespace()) fail("unexpected text");
                break;
            case QXmlStreamReader::EndDocument: fail("the message ends too early");
            default: break;
            }
        }
    }

    void finish() {
        while (!r_.atEnd()) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement) fail("more than one element at the top of the message");
            if (token == QXmlStreamReader::Characters && !r_.isWhitespace()) fail("text after the message");
        }
    }

    void expect(const char* ns, const char* name) {
        if (r_.namespaceUri() != QLatin1String(ns) || r_.name() != QLatin1String(name))
            fail(std::string("expected the SOAP element ") + name + ", found <" + r_.name().toString().toStdString() +
                 ">");
    }

    void skipElement() {
        const int level = depth_;
        while (depth_ >= level) {
            if (next() == QXmlStreamReader::EndDocument) fail("the message ends too early");
        }
    }

    [[noreturn]] void fault() {
        QString faultString;
        const int level = depth_;
        while (depth_ >= level) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement && r_.name() == QLatin1String("faultstring"))
                faultString = text("faultstring");
            if (token == QXmlStreamReader::EndDocument) break;
        }
        throw MessageError("the service answered with a fault: " + faultString.toStdString());
    }

    bool isNil() const {
        const auto v = r_.attributes().value(QLatin1String(kSchemaInstanceNamespace), QLatin1String("nil"));
        return v == QLatin1String("true") || v == QLatin1String("1");
    }

    // The text of the current element, which must hold no element.
    QString text(const std::string& what) {
        QString value;
        for (;;) {
            switch (next()) {
            case QXmlStreamReader::Characters:
                value += r_.text();
                if (value.size() > limits_.maxTextLength)
                    fail("the text of " + what + " is longer than " + std::to_string(limits_.maxTextLength) +
                         " characters");
                break;
            case QXmlStreamReader::EndElement: return value;
            case QXmlStreamReader::StartElement:
                fail("element <" + r_.name().toString().toStdString() + "> inside the value of " + what);
            case QXmlStreamReader::EndDocument: fail("the message ends inside " + what);
            default: break;
            }
        }
    }

    [[noreturn]] void wrongValue(const QString& value, const char* type, const std::string& what) const {
        fail("\"" + value.left(40).toStdString() + "\" is not " + type + " (" + what + ")");
    }

    qint64 integer(const QString& value, ValueKind kind, const std::string& what) const {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        const qint64 low = kind == ValueKind::Int ? INT32_MIN : kind == ValueKind::Short ? INT16_MIN : kind == ValueKind::UnsignedByte ? 0 : INT64_MIN;
        const qint64 high = kind == ValueKind::Int ? INT32_MAX : kind == ValueKind::Short ? INT16_MAX : kind == ValueKind::UnsignedByte ? 255 : INT64_MAX;
        if (!ok || n < low || n > high) wrongValue(value, valueKindName(kind), what);
        return n;
    }

    double real(const QString& value, const std::string& what) const {
        const QString t = value.trimmed();
        if (t == "INF") return INFINITY;
        if (t == "-INF") return -INFINITY;
        if (t == "NaN") return NAN;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok) wrongValue(value, "a double", what);
        return d;
    }

    bool boolean(const QString& value, const std::string& what) const {
        const QString t = value.trimmed();
        if (t == "true" || t == "1") return true;
        if (t == "false" || t == "0") return false;
        wrongValue(value, "a boolean", what);
    }

    QByteArray base64(const QString& value, const std::string& what) const {
        auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) wrongValue(value, "base64 data", what);
        return *decoded;
    }

    std::unique_ptr<TRemotable> valueObject(ValueKind kind, const QString& value, const std::string& what) const {
        try {
            if (kind == ValueKind::Decimal) return std::make_unique<TXSDecimal>(value);
            auto d = std::make_unique<TXSDateTime>();
            d->XSToNative(value);
            return d;
        } catch (const std::invalid_argument&) {
            wrongValue(value, kind == ValueKind::Decimal ? "a decimal" : "a date and time", what);
        }
    }

    QVariant variant(const std::string& what) {
        const QString type = r_.attributes().value(QLatin1String(kSchemaInstanceNamespace), QLatin1String("type")).toString();
        const QString local = type.section(':', -1);
        const QString value = text(what);
        if (local == "boolean") return boolean(value, what);
        if (local == "long" || local == "int" || local == "short") return integer(value, ValueKind::Long, what);
        if (local == "double" || local == "float") return real(value, what);
        return value;
    }

    std::shared_ptr<const XmlDocument> xmlDocument() {
        auto doc = std::make_shared<XmlDocument>();
        QXmlStreamWriter w(&doc->xml);
        XmlTokenCopier copier;
        const int level = depth_;
        for (;;) {
            const auto token = next();
            if (token == QXmlStreamReader::EndDocument) fail("the message ends inside an XML document");
            if (depth_ < level) break;
            copier.copy(r_, w);
        }
        return doc;
    }

    std::unique_ptr<DataObject> object(const TypeInfo& cls) {
        if (isNil()) {
            nextEnd();
            return nullptr;
        }
        auto o = createObject(cls);
        std::vector<bool> seen(o->memberCount(), false);
        for (;;) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement) return o;
            if (token == QXmlStreamReader::EndDocument) fail("the message ends inside " + cls.identifier);
            if (token == QXmlStreamReader::Characters) {
                if (!r_.isWhitespace()) fail("text where only the members of " + cls.identifier + " may stand");
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            const std::string name = r_.name().toString().toStdString();
            const int index = o->indexOf(name);
            if (index < 0) fail("unknown element <" + name + "> in " + cls.identifier);
            if (r_.namespaceUri() != q(cls.namespaceUri))
                fail("element <" + name + "> of " + cls.identifier + " in namespace \"" +
                     r_.namespaceUri().toString().toStdString() + "\", expected \"" + cls.namespaceUri + "\"");
            if (seen[std::size_t(index)]) fail("member " + name + " of " + cls.identifier + " appears twice");
            seen[std::size_t(index)] = true;
            member(*o, std::size_t(index));
        }
    }

    void member(DataObject& o, std::size_t i) {
        const MemberInfo& m = o.member(i);
        const std::string what = "member " + m.name + " of " + o.typeInfo().identifier;
        if (isNil() && m.kind != ValueKind::Object) {
            nextEnd();
            switch (m.kind) {
            case ValueKind::Decimal:
            case ValueKind::DateTime: (void)o.setObject(i, nullptr); break;
            case ValueKind::Variant: o.setVariant(i, QVariant()); break;
            case ValueKind::XmlDocument: o.setDocument(i, nullptr); break;
            case ValueKind::String:
            case ValueKind::WideString: o.setText(i, QString()); break;
            case ValueKind::Array:
                if (o.hasObjectItems(i)) (void)o.setItems(i, {});
                else o.setValues(i, {});
                break;
            default: fail(what + " may not be nil");
            }
            return;
        }
        switch (m.kind) {
        case ValueKind::String:
        case ValueKind::WideString: o.setText(i, text(what)); break;
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte: o.setInteger(i, integer(text(what), m.kind, what)); break;
        case ValueKind::Double: o.setReal(i, real(text(what), what)); break;
        case ValueKind::Boolean: o.setBoolean(i, boolean(text(what), what)); break;
        case ValueKind::Bytes: o.setBytes(i, base64(text(what), what)); break;
        case ValueKind::Enumeration: {
            const QString value = text(what).trimmed();
            if (m.type->enumIndex(value.toStdString()) < 0) wrongValue(value, ("a value of " + m.type->identifier).c_str(), what);
            o.setEnumName(i, value);
            break;
        }
        case ValueKind::Variant: o.setVariant(i, variant(what)); break;
        case ValueKind::XmlDocument: o.setDocument(i, xmlDocument()); break;
        case ValueKind::Decimal:
        case ValueKind::DateTime: (void)o.setObject(i, valueObject(m.kind, text(what), what)); break;
        case ValueKind::Object: (void)o.setObject(i, object(*m.type)); break;
        case ValueKind::Array: array(o, i, what); break;
        }
    }

    QVariant itemValue(ValueKind kind, const QString& value, const std::string& what) const {
        switch (kind) {
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte: return integer(value, kind, what);
        case ValueKind::Double: return real(value, what);
        case ValueKind::Boolean: return boolean(value, what);
        case ValueKind::Bytes: return base64(value, what);
        default: return value;
        }
    }

    void array(DataObject& o, std::size_t i, const std::string& what) {
        const MemberInfo& m = o.member(i);
        const QString itemName = q(itemNameOf(o, m, registry_));
        const QString itemNs = q(m.type->namespaceUri);
        const bool objects = o.hasObjectItems(i);
        ObjectList items;
        QVariantList values;
        for (;;) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement) break;
            if (token == QXmlStreamReader::EndDocument) fail("the message ends inside " + what);
            if (token == QXmlStreamReader::Characters) {
                if (!r_.isWhitespace()) fail("text where only the items of " + what + " may stand");
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            if (r_.name() != itemName || r_.namespaceUri() != itemNs)
                fail("unknown element <" + r_.name().toString().toStdString() + "> among the items of " + what +
                     " (expected <" + itemName.toStdString() + ">)");
            if (qsizetype(items.size() + std::size_t(values.size())) >= limits_.maxItems)
                fail(what + " has more than " + std::to_string(limits_.maxItems) + " items");
            const bool nil = isNil();
            if (objects) {
                if (nil) {
                    nextEnd();
                    items.push_back(nullptr);
                } else if (m.type->itemKind == ValueKind::Object) {
                    items.push_back(object(*m.type->itemType));
                } else {
                    items.push_back(valueObject(m.type->itemKind, text(what), what));
                }
            } else if (nil) {
                nextEnd();
                values.push_back(QVariant());
            } else {
                values.push_back(itemValue(m.type->itemKind, text(what), what));
            }
        }
        if (objects) (void)o.setItems(i, std::move(items));
        else o.setValues(i, values);
    }

    QXmlStreamReader r_;
    const RemotableRegistry& registry_;
    MessageLimits limits_;
    int depth_ = 0;
};

}  // namespace

QString XmlTokenCopier::boundTo(const QString& prefix) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
        for (const auto& [p, uri] : *scope)
            if (p == prefix) return uri;
    return {};
}

void XmlTokenCopier::copy(const QXmlStreamReader& from, QXmlStreamWriter& to) {
    if (from.isEndElement()) {
        if (!scopes_.empty()) scopes_.pop_back();
        to.writeEndElement();
        return;
    }
    if (!from.isStartElement()) {
        to.writeCurrentToken(from);
        return;
    }
    to.writeStartElement(from.qualifiedName().toString());
    auto& scope = scopes_.emplace_back();
    const auto declare = [&](const QString& prefix, const QString& uri) {
        if (boundTo(prefix) == uri) return;
        scope.emplace_back(prefix, uri);
        if (prefix.isEmpty()) to.writeDefaultNamespace(uri);
        else to.writeNamespace(uri, prefix);
    };
    for (const QXmlStreamNamespaceDeclaration& d : from.namespaceDeclarations())
        declare(d.prefix().toString(), d.namespaceUri().toString());
    declare(from.prefix().toString(), from.namespaceUri().toString());
    for (const QXmlStreamAttribute& a : from.attributes())
        if (!a.prefix().isEmpty()) declare(a.prefix().toString(), a.namespaceUri().toString());
    for (const QXmlStreamAttribute& a : from.attributes())
        if (!a.isDefault()) to.writeAttribute(a.qualifiedName().toString(), a.value().toString());
}

QByteArray writeElement(const DataObject& object, const QString& elementName, const QString& elementNamespace,
                        const RemotableRegistry& registry) {
    QByteArray out;
    Writer(out, registry).document(object, elementName, elementNamespace, false);
    return out;
}

std::unique_ptr<DataObject> readElement(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                        const MessageLimits& limits) {
    return Reader(xml, registry, limits).element(cls);
}

QByteArray writeEnvelope(const DataObject& body, const QString& elementName, const QString& elementNamespace,
                         const RemotableRegistry& registry) {
    QByteArray out;
    Writer(out, registry).document(body, elementName, elementNamespace, true);
    return out;
}

std::unique_ptr<DataObject> readEnvelope(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                         const MessageLimits& limits) {
    return Reader(xml, registry, limits).envelope(cls);
}

TypeInfo requestTypeOf(const InterfaceInfo& service, const OperationInfo& operation, const std::string& namespaceUri) {
    TypeInfo t;
    t.unit = service.unit;
    t.identifier = service.name + "." + operation.name;
    t.xmlName = operation.name;
    t.namespaceUri = namespaceUri;
    for (const ParamInfo& p : operation.params)
        if (p.mode != ParamMode::Out) t.members.push_back({p.name, p.kind, p.type, true});
    return t;
}

}  // namespace soap
