/*
 * Builds an example request for one operation and lays out its XML for reading. A request object
 * is made from the operation's parameters and filled recursively with fixed values; the
 * interface's binding then decides whether it becomes an envelope, a query string or a form body.
 * Whatever the catalogue cannot describe is gathered as notes in the sample while the filling
 * runs. The values are constants, so the same catalogue gives the same sample each time.
 */
#include "webservices/sample_request.h"

#include "platform/soap/http_form.h"
#include "platform/soap/rpc_message.h"
#include "platform/soap/soap_message.h"

#include <QXmlStreamReader>

namespace webservices {

using soap::DataObject;
using soap::ValueKind;

namespace {

// Depth 0 is the request itself, so objects are created at depths 1, 2 and 3; inside one at depth
// 3, object and array members stay unset. The limit also ends the recursion for a class that
// contains itself.
constexpr int kSampleDepth = 3;

// Walks an object tree depth first: fill() visits the members, member() sets one of them, and
// object() creates a nested object and calls fill() again one level down. Notes go to the caller's
// vector, held by reference, which must outlive the filler.
class SampleFiller {
public:
    explicit SampleFiller(std::vector<std::string>& omissions) : omissions_(omissions) {}

    // `path` names the object in the notes: "protocolo/Destinatario".
    void fill(DataObject& o, int depth, const std::string& path) {
        for (std::size_t i = 0; i < o.memberCount(); ++i)
            member(o, i, depth, (path.empty() ? "" : path + "/") + o.member(i).name);
        // Checked after the members are filled, so notes about nested objects come before the note
        // about the object that holds them. The wording depends on whether the catalogue names
        // some members or none.
        const soap::TypeInfo& cls = o.typeInfo();
        if (!cls.allMembersCatalogued())
            omissions_.push_back(path + ": the catalogue does not name " +
                                 (o.memberCount()
                                      ? "all the members of " + cls.xmlName + "; only those it names are filled"
                                      : "the members of " + cls.xmlName + "; the element is left empty"));
    }

private:
    // Makes the values that are held as objects. Every kind other than Decimal yields the date, so
    // callers pass only kinds that are stored this way.
    static std::unique_ptr<soap::TRemotable> valueObject(ValueKind kind) {
        if (kind == ValueKind::Decimal) return std::make_unique<soap::TXSDecimal>("1.5");
        auto d = std::make_unique<soap::TXSDateTime>();
        d->XSToNative("2024-01-31T08:00:00");
        return d;
    }

    // The single item of an array of plain values. It follows the values member() uses for the
    // same kinds; kinds not listed become text.
    static QVariant value(ValueKind kind) {
        switch (kind) {
            case ValueKind::Int:
            case ValueKind::Long:
            case ValueKind::Short:
            case ValueKind::UnsignedByte:
                return qint64(1);
            case ValueKind::Double:
                return 1.5;
            case ValueKind::Boolean:
                return true;
            case ValueKind::Bytes:
                return QByteArray("bytes");
            default:
                return QStringLiteral("texto");
        }
    }

    void member(DataObject& o, std::size_t i, int depth, const std::string& path) {
        const soap::MemberInfo& m = o.member(i);
        switch (m.kind) {
            case ValueKind::String:
            case ValueKind::WideString:
                o.setText(i, "texto");
                break;
            case ValueKind::Int:
            case ValueKind::Long:
            case ValueKind::Short:
            case ValueKind::UnsignedByte:
                o.setInteger(i, 1);
                break;
            case ValueKind::Double:
                o.setReal(i, 1.5);
                break;
            case ValueKind::Boolean:
                o.setBoolean(i, true);
                break;
            case ValueKind::Bytes:
                o.setBytes(i, "bytes");
                break;
            case ValueKind::Variant:
                o.setVariant(i, QStringLiteral("texto"));
                break;
            case ValueKind::XmlDocument:
                o.setDocument(i, std::make_shared<soap::XmlDocument>(soap::XmlDocument{"<schema/>"}));
                break;
            case ValueKind::Enumeration:
                // Without catalogued values there is no ordinal 0 to choose, so the member stays
                // unset and a note says why.
                if (m.type->enumValues.empty())
                    omissions_.push_back(path + ": the values of " + m.type->xmlName + " are not in the catalogue");
                else o.setEnumOrdinal(i, 0);
                break;
            case ValueKind::Decimal:
            case ValueKind::DateTime:
                (void)o.setObject(i, valueObject(m.kind));
                break;
            case ValueKind::Object:
                if (depth < kSampleDepth) (void)o.setObject(i, object(*m.type, depth + 1, path));
                break;
            case ValueKind::Array:
                // The limit holds for arrays of plain values as well, not only for arrays of
                // objects.
                if (depth >= kSampleDepth) break;
                // Items held as objects and plain values are stored through different setters. An
                // object item is one level deeper than the array's owner, so the array adds no
                // level of its own, and its path gains the item name: "pedidos" with items
                // "Pedido" gives "pedidos/Pedido".
                if (o.hasObjectItems(i)) {
                    soap::ObjectList items;
                    if (m.type->itemKind == ValueKind::Object)
                        items.push_back(object(*m.type->itemType, depth + 1, path + "/" + m.type->itemName));
                    else items.push_back(valueObject(m.type->itemKind));
                    (void)o.setItems(i, std::move(items));
                } else {
                    o.setValues(i, {value(m.type->itemKind)});
                }
                break;
        }
    }

    std::unique_ptr<DataObject> object(const soap::TypeInfo& cls, int depth, const std::string& path) {
        auto o = soap::createObject(cls);
        fill(*o, depth, path);
        return o;
    }

    std::vector<std::string>& omissions_;
};

// A quoted string of an HTTP header: a '"' or '\\' inside is escaped.
std::string quoted(const std::string& text) {
    // For example, a"b becomes "a\"b", with the outer quotes included.
    std::string result = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') result += '\\';
        result += c;
    }
    return result + '"';
}

}  // namespace

// The parameters are treated as members of one request object at depth 0 with an empty path, so
// notes start directly with a parameter's name. All bindings share that filled object and differ
// only in how it is written.
SampleRequest sampleRequest(const InterfaceDeclaration& service, const soap::OperationInfo& operation,
                            const soap::RemotableRegistry& registry) {
    SampleRequest sample;
    const soap::TypeInfo requestType = soap::requestTypeOf(*service.info, operation, service.namespaceUri);
    DataObject request(requestType);
    SampleFiller(sample.omissions).fill(request, 0, "");
    const std::string address = std::string(kServiceAddress) + "/" + operation.name;
    const QString name = QString::fromStdString(operation.name);
    const QString ns = QString::fromStdString(service.namespaceUri);
    switch (service.binding) {
        case Binding::SoapDocument:
        case Binding::SoapRpc: {
            std::string action = service.defaultSoapAction;
            // Only the first placeholder is replaced: "x/%operationName%" for operation "Buscar"
            // gives "x/Buscar". A pattern without the placeholder is sent as it stands.
            if (const auto at = action.find("%operationName%"); at != std::string::npos)
                action.replace(at, std::string("%operationName%").size(), operation.name);
            sample.head = {"POST " + std::string(kServiceAddress),
                           "Content-Type: text/xml; charset=" + service.encoding, "SOAPAction: " + quoted(action)};
            soap::WriteOptions options;
            // Makes the document-style writer put a comment into elements whose members are not
            // catalogued. The RPC writer takes no options, so there the omissions list carries
            // that information.
            options.noteUncataloguedMembers = true;
            sample.body = indented(service.binding == Binding::SoapRpc
                                       ? soap::writeRpcEnvelope(request, name, ns)
                                       : soap::writeEnvelope(request, name, ns, registry, options));
            break;
        }
        case Binding::HttpGet: {
            // The "?" is added only when there are arguments, and the body stays empty, which the
            // printing side relies on to leave it out.
            const QByteArray query = soap::formEncoded(soap::formParametersOf(request));
            sample.head = {"GET " + address + (query.isEmpty() ? "" : "?" + query.toStdString())};
            break;
        }
        case Binding::HttpPost:
            sample.head = {"POST " + address, "Content-Type: application/x-www-form-urlencoded"};
            sample.body = soap::formEncoded(soap::formParametersOf(request));
            break;
    }
    return sample;
}

// Reads the XML token by token and writes it again with an indent of two. Input that does not
// parse is returned unchanged, and the partly written output is dropped.
QByteArray indented(const QByteArray& xml) {
    QByteArray out;
    soap::XmlOut w(&out);
    w.setIndent(2);
    QXmlStreamReader r(xml);
    soap::XmlTokenCopier copier;
    w.startDocument();
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError()) return xml;
        // White space between elements is skipped, otherwise the old line breaks would be mixed
        // with the new indentation.
        if (r.isCharacters() && r.isWhitespace()) continue;
        copier.copy(r, w);
    }
    w.endDocument();
    return out;
}

}  // namespace webservices
