#pragma once
#include "platform/soap/type_info.h"

#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The registry of invokable interfaces: for each service interface its
// target namespace, WSDL encoding, default SOAP action and invoke options,
// and per operation and parameter the names, attribute texts and XML options
// a message would use. Entries stay until the registry is destroyed (the
// module's unload). Every operation locks the registry's tables.
namespace soap {

enum class InvokeOption { DocumentStyle, LiteralParams };

// XML options of an operation or a parameter: a bit set.
namespace xmlopt {
constexpr int MayBeOmitted = 1;
constexpr int MayBeNil = 4;
}  // namespace xmlopt

struct ParamEntry {
    std::string name;
    std::string externalName;
    std::string namespaceText;
    int xmlOptions = 0;
};

struct MethodEntry {
    std::string name;
    std::string externalName;
    std::string returnNameText;
    int xmlOptions = 0;
    std::vector<ParamEntry> params;                              // in order of first registration
    const ParamEntry* findParam(const std::string& name) const;  // case-insensitive
};

struct InterfaceEntry {
    const InterfaceInfo* type = nullptr;
    std::string namespaceUri;
    std::string encoding;
    std::string documentation;
    std::string externalName;
    std::string defaultSoapAction;
    std::optional<InvokeOption> invokeOptions;
    std::vector<MethodEntry> methods;                              // in order of first registration
    const MethodEntry* findMethod(const std::string& name) const;  // case-insensitive
    // The SOAP action of one operation: the default pattern with the
    // operation's name in place of "%operationName%".
    std::string soapActionFor(const std::string& operation) const;
};

class InvokableRegistry {
public:
    InvokableRegistry();
    InvokableRegistry(const InvokableRegistry&) = delete;
    InvokableRegistry& operator=(const InvokableRegistry&) = delete;

    // Registers an interface, or refreshes the entry of one registered before
    // under the same unit and name (its operation entries are kept).
    void RegisterInterface(const InterfaceInfo& type, const std::string& namespaceUri, const std::string& encoding,
                           const std::string& documentation = {}, const std::string& externalName = {});
    void RegisterDefaultSOAPAction(const InterfaceInfo& type, const std::string& actionPattern);
    void RegisterInvokeOptions(const InterfaceInfo& type, InvokeOption option);
    // The operation and parameter entries below are created by their first
    // registration; for an interface that is not registered they do nothing.
    void RegisterMethodInfo(const InterfaceInfo& type, const std::string& internalName, const std::string& externalName,
                            const std::string& returnNameText, int xmlOptions);
    void RegisterParamInfo(const InterfaceInfo& type, const std::string& methodName, const std::string& paramName,
                           const std::string& externalParamName, const std::string& namespaceText, int xmlOptions);

    // Read-back: snapshots, safe to keep while others register.
    std::vector<InterfaceEntry> interfaces() const;                              // in registration order
    std::optional<InterfaceEntry> find(const std::string& interfaceName) const;  // case-insensitive
    std::size_t size() const;
    void reserve(std::size_t interfaceCount);

private:
    InterfaceEntry* entryFor(const InterfaceInfo& type);  // caller holds the lock

    mutable std::mutex mutex_;
    std::vector<InterfaceEntry> entries_;
};

// The module's registry.
InvokableRegistry& InvRegistry();

}  // namespace soap
