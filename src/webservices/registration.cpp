/*
 * Feeds the catalogue's interfaces, operations and types into the two runtime registries. The
 * start-up path runs once per process: it builds the catalogue from the environment's roots, keeps
 * it in a function-local static, sizes the registries, registers unit after unit and at last
 * installs the object factory. Within a unit, interfaces go in before their operations, and types
 * come last. The catalogue and the measured cost are shared state, which the accessors at the end
 * read, so they mean something only after the start-up call.
 */
#include "webservices/registration.h"

#include "webservices/contracts.h"

#include <time.h>
#include <iostream>
#include <memory>
#include <mutex>

namespace webservices {

using soap::ValueKind;

std::string namespaceText(const std::string& namespaceUri) { return "[Namespace=\"" + namespaceUri + "\"]"; }

namespace {

// Turns each operation into one method entry, followed by its parameter entries and one entry for
// the result. The kind of a parameter decides whether a namespace or an item name goes with it and
// whether it may be nil.
void registerOperations(const soap::InterfaceInfo& info, const NamespaceRoots& roots,
                        soap::InvokableRegistry& registry) {
    const std::string resultNamespace = namespaceText(roots.serviceEnvelopeNamespace());
    for (const soap::OperationInfo& op : info.operations) {
        // The result's name is derived, not looked up: operation "Buscar" gives "BuscarResult",
        // used both in the ReturnName text and as the name of the last parameter entry.
        const std::string result = op.name + "Result";
        registry.RegisterMethodInfo(info, op.name, "", "[ReturnName=\"" + result + "\"]",
                                    soap::xmlopt::MayBeOmitted | soap::xmlopt::MayBeNil);
        for (const soap::ParamInfo& p : op.params) {
            // The Object, Array, Enumeration and Bytes cases read p.type, so the catalogue must
            // set it for those kinds; the text and plain value cases do without it.
            switch (p.kind) {
                case ValueKind::String:
                case ValueKind::WideString:
                    registry.RegisterParamInfo(info, op.name, p.name, "", "", soap::xmlopt::MayBeNil);
                    break;
                case ValueKind::Object:
                    registry.RegisterParamInfo(info, op.name, p.name, "", namespaceText(p.type->namespaceUri),
                                               soap::xmlopt::MayBeNil);
                    break;
                case ValueKind::Array:
                    registry.RegisterParamInfo(
                        info, op.name, p.name, "",
                        "[Namespace=\"" + p.type->namespaceUri + "\", ArrayItemName=\"" + p.type->itemName + "\"]",
                        soap::xmlopt::MayBeNil);
                    break;
                // Options are 0 here: p.nillable is not consulted, and the entry is there for its
                // namespace.
                case ValueKind::Enumeration:
                case ValueKind::Bytes:
                    registry.RegisterParamInfo(info, op.name, p.name, "", namespaceText(p.type->namespaceUri), 0);
                    break;
                // A plain value that cannot be nil gets no entry at all, so a method may have
                // fewer parameter entries than the operation has parameters.
                default:  // values: only those that may be nil
                    if (p.nillable) registry.RegisterParamInfo(info, op.name, p.name, "", "", soap::xmlopt::MayBeNil);
            }
        }
        // The result takes the service envelope namespace built from the roots, not the namespace
        // of its own type.
        registry.RegisterParamInfo(info, op.name, result, "", resultNamespace, soap::xmlopt::MayBeNil);
    }
}

}  // namespace

void registerUnit(const UnitCatalogue& unit, const NamespaceRoots& roots, soap::InvokableRegistry& interfaces,
                  soap::RemotableRegistry& types) {
    for (const InterfaceDeclaration& d : unit.interfaces) {
        interfaces.RegisterInterface(*d.info, d.namespaceUri, d.encoding, "", "");
        interfaces.RegisterDefaultSOAPAction(*d.info, d.defaultSoapAction);
        if (d.documentStyle()) interfaces.RegisterInvokeOptions(*d.info, soap::InvokeOption::DocumentStyle);
    }
    // A second pass, so that every interface of the unit is registered before the first method
    // entry is added.
    for (const InterfaceDeclaration& d : unit.interfaces)
        if (d.registersOperations) registerOperations(*d.info, roots, interfaces);
    for (const TypeDeclaration& d : unit.declarations) {
        const soap::TypeInfo& t = *d.type;
        // The external name is passed only where the XML name differs from the identifier; an
        // empty one means that both are the same.
        const std::string external = t.xmlName == t.identifier ? std::string() : t.xmlName;
        switch (d.kind) {
            case TypeDeclaration::Class:
                types.RegisterXSClass(t, t.namespaceUri, t.identifier, external, false, soap::MultiRefOption::Default);
                break;
            case TypeDeclaration::Info:
                types.RegisterXSInfo(t, t.namespaceUri, t.identifier, external);
                break;
            case TypeDeclaration::ItemName:
                types.RegisterExternalPropName(t, d.member, "[ArrayItemName=\"" + d.itemName + "\"]");
                break;
        }
    }
}

void registerCatalogue(const Catalogue& catalogue, soap::InvokableRegistry& interfaces,
                       soap::RemotableRegistry& types) {
    // A first pass only counts, so that both registries can reserve room before anything is added.
    // Each declaration falls into exactly one of three counts: class, info or, for the remaining
    // kind, item name.
    std::size_t interfaceCount = 0, classCount = 0, infoCount = 0, itemNameCount = 0;
    for (const UnitCatalogue& unit : catalogue.units()) {
        interfaceCount += unit.interfaces.size();
        for (const TypeDeclaration& d : unit.declarations)
            (d.kind == TypeDeclaration::Class  ? classCount
             : d.kind == TypeDeclaration::Info ? infoCount
                                               : itemNameCount)++;
    }
    interfaces.reserve(interfaceCount);
    types.reserve(classCount, infoCount, itemNameCount);
    for (const UnitCatalogue& unit : catalogue.units()) registerUnit(unit, catalogue.roots(), interfaces, types);
}

namespace {
// A static inside a function is built on first use, so it is ready even when the caller runs
// during static initialisation of another source file.
std::unique_ptr<Catalogue>& loadedCatalogue() {
    static std::unique_ptr<Catalogue> catalogue;
    return catalogue;
}
RegistrationCost& cost() {
    static RegistrationCost value;
    return value;
}

std::chrono::nanoseconds threadProcessorTime() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec);
}
}  // namespace

void registerAtLoad() {
    static std::once_flag once;
    // Exceptions derived from std::exception are caught inside the lambda, so call_once counts the
    // run as done and a failed start is not tried again.
    std::call_once(once, [] {
        const auto start = std::chrono::steady_clock::now();
        const auto processorStart = threadProcessorTime();
        try {
            // The catalogue is stored before registration begins. If registration then throws,
            // moduleCatalogue() still returns it, the entries made so far remain, and the object
            // factory is not set.
            loadedCatalogue() = std::make_unique<Catalogue>(NamespaceRoots::fromEnvironment());
            registerCatalogue(*loadedCatalogue(), soap::InvRegistry(), soap::RemClassRegistry());
            soap::setObjectFactory(createContract);
        } catch (const std::exception& e) {
            std::cerr << "relatorios: the web-service descriptions could not be registered: " << e.what() << std::endl;
        }
        // Taken after the try block, so a failed start has its cost recorded too.
        cost().elapsed = std::chrono::steady_clock::now() - start;
        cost().processor = threadProcessorTime() - processorStart;
    });
}

const Catalogue* moduleCatalogue() { return loadedCatalogue().get(); }

RegistrationCost registrationCost() { return cost(); }

}  // namespace webservices
