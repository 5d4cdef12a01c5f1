#pragma once
#include "platform/soap/type_info.h"

#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// The registry of remotable types: which class, enumeration or array type
// travels under which XML name in which namespace, and the external names of
// members (the item names of array members). Entries stay until the registry
// is destroyed (the module's unload). Every operation locks the tables.
namespace soap {

enum class MultiRefOption { Default, MultiRef };

struct RemotableEntry {
    const TypeInfo* type = nullptr;
    std::string namespaceUri;
    std::string internalName;
    std::string externalName;  // empty: the XML name is the internal name
    bool isScalar = false;
    MultiRefOption multiRef = MultiRefOption::Default;
    bool isClass = false;  // RegisterXSClass rather than RegisterXSInfo

    const std::string& xmlName() const { return externalName.empty() ? internalName : externalName; }
};

struct ExternalPropName {
    const TypeInfo* type = nullptr;
    std::string member;
    std::string externalText;  // for example [ArrayItemName="CampoCCe"]
};

class RemotableRegistry {
public:
    RemotableRegistry();
    RemotableRegistry(const RemotableRegistry&) = delete;
    RemotableRegistry& operator=(const RemotableRegistry&) = delete;

    // Registering a type a second time (same unit and identifier) refreshes
    // its entry; it never adds a second one.
    void RegisterXSClass(const TypeInfo& cls, const std::string& namespaceUri, const std::string& internalName,
                         const std::string& externalName = {}, bool isScalar = false,
                         MultiRefOption multiRef = MultiRefOption::Default);
    void RegisterXSInfo(const TypeInfo& type, const std::string& namespaceUri, const std::string& internalName,
                        const std::string& externalName = {});
    void RegisterExternalPropName(const TypeInfo& cls, const std::string& member, const std::string& externalText);

    // Read-back: snapshots in registration order.
    std::vector<RemotableEntry> classes() const;
    std::vector<RemotableEntry> infos() const;  // enumerations and array types
    std::vector<ExternalPropName> externalPropNames() const;

    std::optional<RemotableEntry> entryFor(const TypeInfo& type) const;
    // Every entry under an XML name in a namespace (a type and its element
    // class share one).
    std::vector<RemotableEntry> findByXmlName(const std::string& namespaceUri, const std::string& xmlName) const;
    std::vector<RemotableEntry> findByInternalName(const std::string& internalName) const;
    std::optional<std::string> externalPropName(const TypeInfo& cls, const std::string& member) const;
    // The item name registered for an array member: the name inside
    // [ArrayItemName="..."], looked up on the class and its ancestors.
    std::optional<std::string> arrayItemName(const TypeInfo& cls, const std::string& member) const;

    void reserve(std::size_t classCount, std::size_t infoCount, std::size_t propNameCount);

private:
    void registerEntry(RemotableEntry entry);  // caller holds the lock

    mutable std::mutex mutex_;
    std::vector<RemotableEntry> entries_;
    std::unordered_map<std::string, std::size_t> byQualifiedName_;
    std::vector<ExternalPropName> propNames_;
};

// The module's registry.
RemotableRegistry& RemClassRegistry();

// The name inside an attribute text [ArrayItemName="..."], or empty.
std::string arrayItemNameIn(const std::string& externalText);

}  // namespace soap
