#pragma once
#include "platform/soap/data_object.h"
#include "platform/soap/remotable_registry.h"

#include <QByteArray>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

// SOAP 1.1 document/literal messages for data-contract instances.
//
// An instance travels as an element whose children are its members, each in
// the namespace of its class: an optional member that was never assigned is
// left out; one that was assigned is written even when empty; a null object
// is written as xsi:nil. An array member wraps one element per item, named by
// the item name the registry holds for the member (else the array type's).
//
// Reading is strict and bounded: a document type declaration, an unknown or
// repeated element, a value of the wrong type, nesting deeper than the limit
// or a text longer than the limit is refused with a MessageError that says
// where; nothing is expanded from entity declarations.
namespace soap {

inline constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

class MessageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~MessageError() override;
};

struct MessageLimits {
    qsizetype maxMessageBytes = 64 * 1024 * 1024;
    int maxDepth = 64;
    qsizetype maxTextLength = 4 * 1024 * 1024;  // characters of one value
    qsizetype maxItems = 1000000;               // items of one array
};

// The element of one instance, as a document of its own.
QByteArray writeElement(const DataObject& object, const QString& elementName, const QString& elementNamespace,
                        const RemotableRegistry& registry);
std::unique_ptr<DataObject> readElement(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                        const MessageLimits& limits = {});

// A SOAP envelope whose body holds the instance's element; readEnvelope
// turns a fault into a MessageError that carries the fault string.
QByteArray writeEnvelope(const DataObject& body, const QString& elementName, const QString& elementNamespace,
                         const RemotableRegistry& registry);
std::unique_ptr<DataObject> readEnvelope(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                         const MessageLimits& limits = {});

// Copies a reader's tokens to a writer, keeping the prefixes the reader saw
// (QXmlStreamWriter::writeCurrentToken would invent its own). A prefix bound
// outside the copied part is declared where the copy first needs it.
class XmlTokenCopier {
public:
    void copy(const QXmlStreamReader& from, QXmlStreamWriter& to);

private:
    QString boundTo(const QString& prefix) const;
    std::vector<std::vector<std::pair<QString, QString>>> scopes_;  // prefix, namespace
};

// The body element of a document/literal request: the operation's name in the
// interface's namespace, with one optional member per parameter (in and
// in-out ones). Fill a DataObject of this class with the arguments; an
// argument left unassigned is left out of the message.
TypeInfo requestTypeOf(const InterfaceInfo& service, const OperationInfo& operation, const std::string& namespaceUri);

}  // namespace soap
