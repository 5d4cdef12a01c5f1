/*
 * Implements the "ws" command, which shows the registered web services at three levels of detail.
 * Without arguments it lists the interfaces, with one it lists that interface's operations, and
 * with two it prints a sample request. Start-up registration is triggered first, since the
 * listings read the interface registry and the sample also needs the module's catalogue. Normal
 * output goes to one stream and error messages to the other, and the return value serves as the
 * exit status.
 */
#include "webservices/ws_report.h"

#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"
#include "webservices/registration.h"
#include "webservices/sample_request.h"

#include <iomanip>
#include <ostream>

namespace webservices {

namespace {

// A catalogued type is shown by its XML name and namespace; a kind without type information falls
// back to the name of the kind.
std::string typeText(soap::ValueKind kind, const soap::TypeInfo* type) {
    if (!type) return soap::valueKindName(kind);
    return type->xmlName + " {" + type->namespaceUri + "}";
}

// Plain input is the unmarked case: only the in-out and out modes get a prefix.
std::string paramText(const soap::ParamInfo& p) {
    std::string text = p.mode == soap::ParamMode::InOut ? "in-out " : p.mode == soap::ParamMode::Out ? "out " : "";
    text += p.name + ": " + typeText(p.kind, p.type);
    if (p.nillable) text += " (nillable)";
    return text;
}

const char* bindingName(Binding binding) {
    switch (binding) {
        case Binding::SoapDocument:
            return "SOAP 1.1, document/literal";
        case Binding::SoapRpc:
            return "SOAP 1.1, RPC/encoded";
        case Binding::HttpGet:
            return "HTTP GET, arguments in the query string";
        case Binding::HttpPost:
            return "HTTP POST, arguments in a form body";
    }
    // Reached only for a value outside the enumerators; with no default case, the compiler can
    // still warn when a new binding is not handled.
    return "?";
}

// Prints two lines per interface. The first three columns are 30, 24 and 6 wide, 60 together, so
// the empty field of width 60 puts the action right under the namespace. Changing a column means
// changing that number too.
void listInterfaces(std::ostream& out) {
    out << std::left << std::setw(30) << "INTERFACE" << std::setw(24) << "UNIT" << std::setw(6) << "OPS"
        << "NAMESPACE / ACTION PATTERN\n";
    for (const soap::InterfaceEntry& e : soap::InvRegistry().interfaces()) {
        out << std::left << std::setw(30) << e.type->name << std::setw(24) << e.type->unit << std::setw(6)
            << e.type->operations.size() << e.namespaceUri << "\n"
            << std::setw(60) << "" << (e.defaultSoapAction.empty() ? "(no SOAP action)" : e.defaultSoapAction) << "  ["
            << e.encoding << (e.invokeOptions ? ", document style" : "") << "]\n";
    }
}

// Shows two views of each operation: what the catalogue declares, then what was registered for it.
void listOperations(const soap::InterfaceEntry& e, std::ostream& out) {
    out << e.type->name << " (" << e.type->unit << "), " << e.type->operations.size() << " operations, namespace "
        << e.namespaceUri << "\n";
    int number = 0;
    for (const soap::OperationInfo& op : e.type->operations) {
        out << "\n" << std::right << std::setw(3) << ++number << ". " << op.name << "\n";
        // An operation with unknown parameters is kept apart from one known to take none, so the
        // reader does not mistake a gap in the catalogue for an empty signature.
        if (!op.parametersKnown) {
            out << "     parameters and result: not in the catalogue\n";
        } else {
            if (op.params.empty()) out << "     no parameters\n";
            for (const soap::ParamInfo& p : op.params) out << "     " << paramText(p) << "\n";
            out << "     -> " << (op.hasResult ? typeText(op.result.kind, op.result.type) : "no result") << "\n";
        }
        // Method entries exist only for interfaces whose declaration registers its operations; for
        // the others this part is left out. The parameter list printed here also contains the
        // entry for the result.
        if (const soap::MethodEntry* m = e.findMethod(op.name)) {
            out << "     registered: " << m->returnNameText << ", options " << m->xmlOptions << "\n";
            for (const soap::ParamEntry& p : m->params)
                out << "       " << p.name << " " << (p.namespaceText.empty() ? "(no namespace)" : p.namespaceText)
                    << ", options " << p.xmlOptions << "\n";
        }
    }
}

// Prints the sample as a text whose lines starting with "#" are explanations and whose remaining
// lines are the request. The entry must belong to an interface that the given catalogue declares,
// as those registered at load do.
int printSample(const webservices::Catalogue& catalogue, const soap::InterfaceEntry& e, const std::string& operation,
                std::ostream& out, std::ostream& err) {
    const soap::OperationInfo* op = e.type->findOperation(operation);
    if (!op) {
        err << "relatorios ws: " << e.type->name << " has no operation '" << operation << "'; 'relatorios ws "
            << e.type->name << "' lists them\n";
        return 2;
    }
    const InterfaceDeclaration* d = catalogue.declarationOf(*e.type);
    // The sample is complete before the first line is written, so an exception while building it
    // leaves the output stream untouched.
    const webservices::SampleRequest sample = webservices::sampleRequest(*d, *op, soap::RemClassRegistry());
    out << "# " << e.type->name << "." << op->name << ": the request a call would send (" << bindingName(d->binding)
        << "), with sample values.\n"
        << "# Nothing is sent; the module opens no network connection. " << kServiceAddress
        << " stands for the service's address, which the module does not hold.\n";
    if (!op->parametersKnown) out << "# The parameters of this operation are not in the catalogue.\n";
    for (const std::string& omission : sample.omissions) out << "# left out: " << omission << "\n";
    for (const std::string& line : sample.head) out << line << "\n";
    // A blank line separates head and body, as in an HTTP message. A GET has no body, so its
    // output ends with the request line.
    if (!sample.body.isEmpty()) {
        out << "\n" << sample.body.toStdString();
        if (!sample.body.endsWith('\n')) out << "\n";
    }
    return 0;
}

}  // namespace

// Returns 0 on success, 2 when the arguments are wrong (too many, or an unknown interface or
// operation) and 1 when the catalogue or the sample could not be built.
int wsCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args.size() > 2) {
        err << "usage: relatorios ws [INTERFACE [OPERATION]]\n";
        return 2;
    }
    // Does nothing if registration has already run, so the command works whether or not the module
    // was started before.
    webservices::registerAtLoad();
    const webservices::Catalogue* catalogue = webservices::moduleCatalogue();
    // Null here means that building the catalogue failed. If only the registration broke off, the
    // command goes on with the interfaces that were registered by then.
    if (!catalogue) {
        err << "relatorios ws: the web-service catalogue could not be read\n";
        return 1;
    }
    if (args.empty()) {
        listInterfaces(out);
        return 0;
    }
    const auto entry = soap::InvRegistry().find(args[0]);
    if (!entry) {
        err << "relatorios ws: no interface '" << args[0] << "'; 'relatorios ws' lists them\n";
        return 2;
    }
    if (args.size() == 1) {
        listOperations(*entry, out);
        return 0;
    }
    // Turns an exception from building the sample into a message and status 1 instead of letting
    // it leave the command.
    try {
        return printSample(*catalogue, *entry, args[1], out, err);
    } catch (const std::exception& e) {  // a setting the message cannot carry, for one
        err << "relatorios ws: " << e.what() << "\n";
        return 1;
    }
}

}  // namespace webservices
