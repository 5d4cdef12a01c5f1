#pragma once
#include "platform/soap/invokable_registry.h"
#include "platform/soap/remotable_registry.h"
#include "webservices/catalogue.h"

#include <chrono>

// Registration of the web-service units with the runtime's two registries.
namespace webservices {

// One unit, in this order: each interface (RegisterInterface, then
// RegisterDefaultSOAPAction, then RegisterInvokeOptions for a document-style
// one); for a TMS interface each operation's method info, its parameters and
// its result; then the unit's types in declaration order, a type class before
// its element class and its item names right after it.
void registerUnit(const UnitCatalogue& unit, const NamespaceRoots& roots, soap::InvokableRegistry& interfaces,
                  soap::RemotableRegistry& types);

// Every unit of the catalogue, in catalogue order.
void registerCatalogue(const Catalogue& catalogue, soap::InvokableRegistry& interfaces, soap::RemotableRegistry& types);

// The module's start-up: reads the catalogue with the namespace roots of the
// environment and registers every unit with the module's registries, once.
// The catalogue and the registrations stay until the module is unloaded.
// Never throws: a failure is reported on standard error and leaves the
// registries as far as they got.
void registerAtLoad();
// The module's catalogue (null before registerAtLoad ran) and what the
// registration at load cost: time on the clock, and processor time of the
// loading thread (the clock also counts time the thread waited for a core).
const Catalogue* moduleCatalogue();
struct RegistrationCost {
    std::chrono::nanoseconds elapsed{0};
    std::chrono::nanoseconds processor{0};
};
RegistrationCost registrationCost();

// The namespace attribute text of a parameter registration: [Namespace="ns"].
std::string namespaceText(const std::string& namespaceUri);

}  // namespace webservices
