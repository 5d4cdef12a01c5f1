#pragma once
#include "platform/soap/remotable_registry.h"
#include "webservices/catalogue.h"

#include <QByteArray>
#include <string>
#include <vector>

// A request for one operation as its interface's binding would send it,
// filled with sample arguments, so an integrator can see what a call sends.
// Nothing is sent anywhere.
namespace webservices {

// Stands for the service's address in a request line: the module holds no
// address of any service.
inline constexpr const char* kServiceAddress = "ADDRESS";

struct SampleRequest {
    std::vector<std::string> head;       // the request line and the header lines
    QByteArray body;                     // the envelope (indented) or the form; empty for a GET
    std::vector<std::string> omissions;  // what the sample leaves out or empty, and why
};

// By binding: SOAP 1.1 document/literal or RPC/encoded (an envelope, with the
// SOAP action), an HTTP GET (the arguments as a query string) or an HTTP
// POST (a form body). Values: texts "texto", numbers 1, decimals 1.5, dates
// 2024-01-31T08:00:00, booleans true, an enumeration's first value, objects
// with the members the catalogue names filled (three levels deep), arrays
// with one item. Where the catalogue does not name a class's members, the
// element says so in a comment and the omissions name it.
SampleRequest sampleRequest(const InterfaceDeclaration& service, const soap::OperationInfo& operation,
                            const soap::RemotableRegistry& registry);

// The same XML, one element per line, indented.
QByteArray indented(const QByteArray& xml);

}  // namespace webservices
