/*
 * Replaces the built-in namespace roots with values from the environment, one variable per field;
 * a field whose variable is unset or empty keeps the default of its member initialiser.
 */
#include "webservices/namespace_roots.h"

#include <cstdlib>

namespace webservices {

namespace {
void override(std::string& value, const char* variable) {
    if (const char* text = std::getenv(variable); text && *text) {
        // Trailing slashes go because the builders in the header add their own: "a//" becomes "a",
        // while a lone "/" stays.
        value = text;
        while (value.size() > 1 && value.back() == '/') value.pop_back();
    }
}
}  // namespace

NamespaceRoots NamespaceRoots::fromEnvironment() {
    NamespaceRoots roots;
    override(roots.dataContractRoot, "RELATORIOS_WS_DATACONTRACT_ROOT");
    override(roots.serializationRoot, "RELATORIOS_WS_SERIALIZATION_ROOT");
    override(roots.messageRoot, "RELATORIOS_WS_MESSAGE_ROOT");
    override(roots.targetRoot, "RELATORIOS_WS_TARGET_ROOT");
    override(roots.fleetRoot, "RELATORIOS_WS_FLEET_ROOT");
    override(roots.traceRoot, "RELATORIOS_WS_TRACE_ROOT");
    override(roots.customerSegment, "RELATORIOS_WS_CUSTOMER_SEGMENT");
    return roots;
}

}  // namespace webservices
