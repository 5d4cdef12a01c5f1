#pragma once
#include "platform/soap/remotable_registry.h"
#include "webservices/catalogue.h"

#include <QByteArray>
#include <string>
#include <vector>

// A request message for one operation, filled with sample arguments, so an
// integrator can see what a call would send. Nothing is sent anywhere.
namespace webservices {

struct SampleRequest {
    std::string soapAction;
    QByteArray envelope;                 // indented for reading
    std::vector<std::string> omissions;  // what the sample had to leave out, and why
};

// Values: texts "texto", numbers 1, decimals 1.5, dates 2024-01-31T08:00:00,
// booleans true, an enumeration's first value, objects with their members
// filled (three levels deep), arrays with one item.
SampleRequest sampleRequest(const InterfaceDeclaration& service, const soap::OperationInfo& operation,
                            const soap::RemotableRegistry& registry);

// The same XML, one element per line, indented.
QByteArray indented(const QByteArray& xml);

}  // namespace webservices
