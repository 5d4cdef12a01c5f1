#pragma once
#include "platform/soap/data_object.h"
#include "platform/soap/remotable_registry.h"
#include "platform/soap/xml_out.h"

#include <QByteArray>
#include <QString>
#include <memory>

// SOAP 1.1 document/literal messages for data-contract instances.
//
// An instance travels as an element whose children are its members, each in
// the namespace of its class: an optional member that was never assigned is
// left out; one that was assigned is written even when empty; a null object
// is written as xsi:nil. An array member wraps one element per item, named by
// the item name the registry holds for the member (else the array type's).
// Members that a lenient reading kept as XML follow the catalogued ones.
//
// Writing gives well-formed XML or a MessageError that says which member
// holds what XML cannot carry (see XmlOut).
//
// Reading is bounded, and strict by default: a document type declaration, a
// body element other than the expected class's, an unknown or repeated
// element, a value of the wrong type, nesting deeper than the limit or a
// text longer than the limit is refused with a MessageError that says where;
// nothing is expanded from entity declarations. A lenient reading keeps the
// elements it does not know inside a class whose members the catalogue does
// not all name, as XML (DataObject::uncataloguedMembers); in a fully
// catalogued class an unknown element is refused all the same.
namespace soap {

inline constexpr const char* kEnvelopeNamespace = "http://schemas.xmlsoap.org/soap/envelope/";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";
inline constexpr const char* kSchemaNamespace = "http://www.w3.org/2001/XMLSchema";

struct MessageLimits {
    qsizetype maxMessageBytes = 64 * 1024 * 1024;
    int maxDepth = 64;
    qsizetype maxTextLength = 4 * 1024 * 1024;  // characters of one value
    qsizetype maxItems = 1000000;               // items of one array
};

enum class ReadMode { Strict, Lenient };

struct WriteOptions {
    // Writes a comment into the element of each class whose members the
    // catalogue does not all name, saying so (for samples a person reads).
    bool noteUncataloguedMembers = false;
};

// The element of one instance, as a document of its own.
QByteArray writeElement(const DataObject& object, const QString& elementName, const QString& elementNamespace,
                        const RemotableRegistry& registry, const WriteOptions& options = {});
// The element must be the class's: its XML name in its namespace.
std::unique_ptr<DataObject> readElement(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                        const MessageLimits& limits = {}, ReadMode mode = ReadMode::Strict);

// A SOAP envelope whose body holds the instance's element; readEnvelope
// skips a header and turns a fault into a MessageError that carries the
// fault string.
QByteArray writeEnvelope(const DataObject& body, const QString& elementName, const QString& elementNamespace,
                         const RemotableRegistry& registry, const WriteOptions& options = {});
std::unique_ptr<DataObject> readEnvelope(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                         const MessageLimits& limits = {}, ReadMode mode = ReadMode::Strict);

// The body element of a request: the operation's name in the interface's
// namespace, with one optional member per parameter (in and in-out ones).
// Fill a DataObject of this class with the arguments; an argument left
// unassigned is left out of the message.
TypeInfo requestTypeOf(const InterfaceInfo& service, const OperationInfo& operation, const std::string& namespaceUri);

}  // namespace soap
