/*
 * Keeps a table of interfaces, each with its operations and their parameters, filled by Register
 * calls and read back as copies. RegisterInterface must come first, because the other Register
 * calls look up its entry and do nothing without one. Operations and parameters may then arrive in
 * either order. Each public member function takes the mutex once, and the private lookup takes
 * none, since the mutex isn't recursive.
 */
#include "platform/soap/invokable_registry.h"

namespace soap {

// The pointer leads into params and is valid only while that vector is unchanged.
const ParamEntry* MethodEntry::findParam(const std::string& paramName) const {
    for (const ParamEntry& p : params)
        if (equalsIgnoringCase(p.name, paramName)) return &p;
    return nullptr;
}

const MethodEntry* InterfaceEntry::findMethod(const std::string& methodName) const {
    for (const MethodEntry& m : methods)
        if (equalsIgnoringCase(m.name, methodName)) return &m;
    return nullptr;
}

// Works on a copy and replaces the first placeholder only: "urn:x#%operationName%" with "GetCar"
// gives "urn:x#GetCar". A pattern without the placeholder is returned unchanged.
std::string InterfaceEntry::soapActionFor(const std::string& operation) const {
    static const std::string placeholder = "%operationName%";
    std::string action = defaultSoapAction;
    const auto at = action.find(placeholder);
    if (at != std::string::npos) action.replace(at, placeholder.size(), operation);
    return action;
}

InvokableRegistry::InvokableRegistry() = default;

// A different InterfaceInfo object with the same unit and name, compared exactly, finds the same
// entry. The pointer must not be kept past the lock, as a later registration can move the entries.
InterfaceEntry* InvokableRegistry::entryFor(const InterfaceInfo& type) {
    for (InterfaceEntry& e : entries_)
        if (e.type == &type || (e.type->unit == type.unit && e.type->name == type.name)) return &e;
    return nullptr;
}

void InvokableRegistry::RegisterInterface(const InterfaceInfo& type, const std::string& namespaceUri,
                                          const std::string& encoding, const std::string& documentation,
                                          const std::string& externalName) {
    std::lock_guard lock(mutex_);
    InterfaceEntry* entry = entryFor(type);
    if (!entry) entry = &entries_.emplace_back();
    // Points the entry at the newest description, which must outlive the registry. The SOAP
    // action, invoke options and operations of an earlier registration stay.
    entry->type = &type;
    entry->namespaceUri = namespaceUri;
    entry->encoding = encoding;
    entry->documentation = documentation;
    entry->externalName = externalName;
}

void InvokableRegistry::RegisterDefaultSOAPAction(const InterfaceInfo& type, const std::string& actionPattern) {
    std::lock_guard lock(mutex_);
    if (InterfaceEntry* entry = entryFor(type)) entry->defaultSoapAction = actionPattern;
}

void InvokableRegistry::RegisterInvokeOptions(const InterfaceInfo& type, InvokeOption option) {
    std::lock_guard lock(mutex_);
    if (InterfaceEntry* entry = entryFor(type)) entry->invokeOptions = option;
}

namespace {
// Finds or creates the operation. Creating one can move the others, so references obtained earlier
// may no longer be valid.
MethodEntry& methodEntry(InterfaceEntry& entry, const std::string& name) {
    for (MethodEntry& m : entry.methods)
        if (equalsIgnoringCase(m.name, name)) return m;
    MethodEntry& created = entry.methods.emplace_back();
    created.name = name;
    return created;
}
}  // namespace

void InvokableRegistry::RegisterMethodInfo(const InterfaceInfo& type, const std::string& internalName,
                                           const std::string& externalName, const std::string& returnNameText,
                                           int xmlOptions) {
    std::lock_guard lock(mutex_);
    InterfaceEntry* entry = entryFor(type);
    if (!entry) return;
    MethodEntry& method = methodEntry(*entry, internalName);
    method.externalName = externalName;
    method.returnNameText = returnNameText;
    method.xmlOptions = xmlOptions;
}

void InvokableRegistry::RegisterParamInfo(const InterfaceInfo& type, const std::string& methodName,
                                          const std::string& paramName, const std::string& externalParamName,
                                          const std::string& namespaceText, int xmlOptions) {
    std::lock_guard lock(mutex_);
    InterfaceEntry* entry = entryFor(type);
    if (!entry) return;
    // Creates the operation if its parameter is registered first; RegisterMethodInfo fills in its
    // other fields later.
    MethodEntry& method = methodEntry(*entry, methodName);
    ParamEntry* param = nullptr;
    for (ParamEntry& p : method.params)
        if (equalsIgnoringCase(p.name, paramName)) param = &p;
    // A repeated registration overwrites the parameter's details but keeps its place and the
    // spelling first given.
    if (!param) {
        param = &method.params.emplace_back();
        param->name = paramName;
    }
    param->externalName = externalParamName;
    param->namespaceText = namespaceText;
    param->xmlOptions = xmlOptions;
}

std::vector<InterfaceEntry> InvokableRegistry::interfaces() const {
    std::lock_guard lock(mutex_);
    return entries_;
}

// The unit isn't compared here: if two units share an interface name, the one registered first is
// returned.
std::optional<InterfaceEntry> InvokableRegistry::find(const std::string& interfaceName) const {
    std::lock_guard lock(mutex_);
    for (const InterfaceEntry& e : entries_)
        if (equalsIgnoringCase(e.type->name, interfaceName)) return e;
    return std::nullopt;
}

std::size_t InvokableRegistry::size() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

// Only sets storage aside; size() doesn't change.
void InvokableRegistry::reserve(std::size_t interfaceCount) {
    std::lock_guard lock(mutex_);
    entries_.reserve(interfaceCount);
}

InvokableRegistry& InvRegistry() {
    // Built on the first call, which C++ guarantees happens once even with several threads.
    static InvokableRegistry registry;
    return registry;
}

}  // namespace soap
