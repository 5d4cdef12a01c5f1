#include "webservices/sample_request.h"

#include "platform/soap/soap_message.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace webservices {

using soap::DataObject;
using soap::ValueKind;

namespace {

constexpr int kSampleDepth = 3;

class SampleFiller {
public:
    explicit SampleFiller(std::vector<std::string>& omissions) : omissions_(omissions) {}

    void fill(DataObject& o, int depth) {
        for (std::size_t i = 0; i < o.memberCount(); ++i) member(o, i, depth);
    }

private:
    static std::unique_ptr<soap::TRemotable> valueObject(ValueKind kind) {
        if (kind == ValueKind::Decimal) return std::make_unique<soap::TXSDecimal>("1.5");
        auto d = std::make_unique<soap::TXSDateTime>();
        d->XSToNative("2024-01-31T08:00:00");
        return d;
    }

    static QVariant value(ValueKind kind) {
        switch (kind) {
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte: return qint64(1);
        case ValueKind::Double: return 1.5;
        case ValueKind::Boolean: return true;
        case ValueKind::Bytes: return QByteArray("bytes");
        default: return QStringLiteral("texto");
        }
    }

    void member(DataObject& o, std::size_t i, int depth) {
        const soap::MemberInfo& m = o.member(i);
        switch (m.kind) {
        case ValueKind::String:
        case ValueKind::WideString: o.setText(i, "texto"); break;
        case ValueKind::Int:
        case ValueKind::Long:
        case ValueKind::Short:
        case ValueKind::UnsignedByte: o.setInteger(i, 1); break;
        case ValueKind::Double: o.setReal(i, 1.5); break;
        case ValueKind::Boolean: o.setBoolean(i, true); break;
        case ValueKind::Bytes: o.setBytes(i, "bytes"); break;
        case ValueKind::Variant: o.setVariant(i, QStringLiteral("texto")); break;
        case ValueKind::XmlDocument: o.setDocument(i, std::make_shared<soap::XmlDocument>(soap::XmlDocument{"<schema/>"})); break;
        case ValueKind::Enumeration:
            if (m.type->enumValues.empty()) omissions_.push_back(m.name + ": the values of " + m.type->identifier + " are not in the catalogue");
            else o.setEnumOrdinal(i, 0);
            break;
        case ValueKind::Decimal:
        case ValueKind::DateTime: (void)o.setObject(i, valueObject(m.kind)); break;
        case ValueKind::Object:
            if (depth < kSampleDepth) (void)o.setObject(i, object(*m.type, depth + 1));
            break;
        case ValueKind::Array:
            if (depth >= kSampleDepth) break;
            if (o.hasObjectItems(i)) {
                soap::ObjectList items;
                if (m.type->itemKind == ValueKind::Object) items.push_back(object(*m.type->itemType, depth + 1));
                else items.push_back(valueObject(m.type->itemKind));
                (void)o.setItems(i, std::move(items));
            } else {
                o.setValues(i, {value(m.type->itemKind)});
            }
            break;
        }
    }

    std::unique_ptr<DataObject> object(const soap::TypeInfo& cls, int depth) {
        auto o = soap::createObject(cls);
        fill(*o, depth);
        return o;
    }

    std::vector<std::string>& omissions_;
};

}  // namespace

SampleRequest sampleRequest(const InterfaceDeclaration& service, const soap::OperationInfo& operation,
                            const soap::RemotableRegistry& registry) {
    SampleRequest sample;
    const soap::TypeInfo requestType = soap::requestTypeOf(*service.info, operation, service.namespaceUri);
    DataObject request(requestType);
    SampleFiller(sample.omissions).fill(request, 0);
    std::string action = service.defaultSoapAction;
    if (const auto at = action.find("%operationName%"); at != std::string::npos)
        action.replace(at, std::string("%operationName%").size(), operation.name);
    sample.soapAction = action;
    sample.envelope = indented(soap::writeEnvelope(request, QString::fromStdString(operation.name),
                                                   QString::fromStdString(service.namespaceUri), registry));
    return sample;
}

QByteArray indented(const QByteArray& xml) {
    QByteArray out;
    QXmlStreamReader r(xml);
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.setAutoFormattingIndent(2);
    soap::XmlTokenCopier copier;
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError()) return xml;
        if (r.isCharacters() && r.isWhitespace()) continue;
        copier.copy(r, w);
    }
    return out;
}

}  // namespace webservices
