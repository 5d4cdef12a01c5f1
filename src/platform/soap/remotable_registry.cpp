/*
 * Keeps the registered types in a vector, in the order of their first registration, with a hash
 * map from qualified name to vector index beside it, and the members' external texts in a second
 * vector. Registering a known type overwrites its entry in place, so the stored indexes stay
 * right. Lookups go through the map or scan a vector, and hand out copies made under the lock. One
 * mutex guards the three tables; it is not recursive, so a method that holds it must not call
 * another that takes it.
 */
#include "platform/soap/remotable_registry.h"

namespace soap {

namespace {
bool sameType(const TypeInfo* a, const TypeInfo& b) {
    // The same address settles it quickly; otherwise two separate descriptions with equal
    // identifier and unit count as one type.
    return a == &b || (a->identifier == b.identifier && a->unit == b.unit);
}
}  // namespace

RemotableRegistry::RemotableRegistry() = default;

void RemotableRegistry::registerEntry(RemotableEntry entry) {
    // The key is a copy taken before the entry is moved away below.
    const std::string key = entry.type->qualifiedName();
    if (const auto it = byQualifiedName_.find(key); it != byQualifiedName_.end()) {
        // The entry keeps its index and so its place in the registration order.
        entries_[it->second] = std::move(entry);
        return;
    }
    // The size before the push is the index the new entry will get, so this line must come before
    // push_back.
    byQualifiedName_.emplace(key, entries_.size());
    entries_.push_back(std::move(entry));
}

void RemotableRegistry::RegisterXSClass(const TypeInfo& cls, const std::string& namespaceUri,
                                        const std::string& internalName, const std::string& externalName, bool isScalar,
                                        MultiRefOption multiRef) {
    std::lock_guard lock(mutex_);
    registerEntry({&cls, namespaceUri, internalName, externalName, isScalar, multiRef, true});
}

void RemotableRegistry::RegisterXSInfo(const TypeInfo& type, const std::string& namespaceUri,
                                       const std::string& internalName, const std::string& externalName) {
    std::lock_guard lock(mutex_);
    registerEntry({&type, namespaceUri, internalName, externalName, false, MultiRefOption::Default, false});
}

void RemotableRegistry::RegisterExternalPropName(const TypeInfo& cls, const std::string& member,
                                                 const std::string& externalText) {
    std::lock_guard lock(mutex_);
    for (ExternalPropName& p : propNames_)
        if (sameType(p.type, cls) && p.member == member) {
            // The newest description replaces the old pointer along with the text. It is stored,
            // not copied, so it must outlive the registry's use of it.
            p.type = &cls;
            p.externalText = externalText;
            return;
        }
    propNames_.push_back({&cls, member, externalText});
}

namespace {
std::vector<RemotableEntry> filtered(const std::vector<RemotableEntry>& all, bool classes) {
    std::vector<RemotableEntry> result;
    for (const RemotableEntry& e : all)
        if (e.isClass == classes) result.push_back(e);
    return result;
}
}  // namespace

std::vector<RemotableEntry> RemotableRegistry::classes() const {
    std::lock_guard lock(mutex_);
    return filtered(entries_, true);
}

std::vector<RemotableEntry> RemotableRegistry::infos() const {
    std::lock_guard lock(mutex_);
    return filtered(entries_, false);
}

std::vector<ExternalPropName> RemotableRegistry::externalPropNames() const {
    std::lock_guard lock(mutex_);
    return propNames_;
}

std::optional<RemotableEntry> RemotableRegistry::entryFor(const TypeInfo& type) const {
    std::lock_guard lock(mutex_);
    const auto it = byQualifiedName_.find(type.qualifiedName());
    if (it == byQualifiedName_.end()) return std::nullopt;
    // Returned by value, so a later registration cannot change what the caller holds.
    return entries_[it->second];
}

std::vector<RemotableEntry> RemotableRegistry::findByXmlName(const std::string& namespaceUri,
                                                             const std::string& xmlName) const {
    std::lock_guard lock(mutex_);
    std::vector<RemotableEntry> result;
    for (const RemotableEntry& e : entries_)
        if (e.namespaceUri == namespaceUri && e.xmlName() == xmlName) result.push_back(e);
    return result;
}

std::vector<RemotableEntry> RemotableRegistry::findByInternalName(const std::string& internalName) const {
    std::lock_guard lock(mutex_);
    std::vector<RemotableEntry> result;
    for (const RemotableEntry& e : entries_)
        if (e.internalName == internalName) result.push_back(e);
    return result;
}

std::optional<std::string> RemotableRegistry::externalPropName(const TypeInfo& cls, const std::string& member) const {
    std::lock_guard lock(mutex_);
    for (const ExternalPropName& p : propNames_)
        if (sameType(p.type, cls) && p.member == member) return p.externalText;
    return std::nullopt;
}

std::optional<std::string> RemotableRegistry::arrayItemName(const TypeInfo& cls, const std::string& member) const {
    // Takes no lock itself, because externalPropName locks the mutex at each step. The nearest
    // class with an item name wins; a text without one does not end the search, which goes on to
    // the parent.
    for (const TypeInfo* t = &cls; t; t = t->parent)
        if (auto text = externalPropName(*t, member)) {
            std::string name = arrayItemNameIn(*text);
            if (!name.empty()) return name;
        }
    return std::nullopt;
}

void RemotableRegistry::reserve(std::size_t classCount, std::size_t infoCount, std::size_t propNameCount) {
    std::lock_guard lock(mutex_);
    // reserve takes a total, not an increase, so the present size is added to the expected new
    // entries.
    entries_.reserve(entries_.size() + classCount + infoCount);
    byQualifiedName_.reserve(byQualifiedName_.size() + classCount + infoCount);
    propNames_.reserve(propNames_.size() + propNameCount);
}

RemotableRegistry& RemClassRegistry() {
    // Built on the first call, which C++ makes thread-safe, so registrations during static
    // initialisation find it ready.
    static RemotableRegistry registry;
    return registry;
}

std::string arrayItemNameIn(const std::string& externalText) {
    static const std::string key = "ArrayItemName=\"";
    const auto at = externalText.find(key);
    if (at == std::string::npos) return {};
    const auto begin = at + key.size();
    const auto end = externalText.find('"', begin);
    // [ArrayItemName="CampoCCe"] gives CampoCCe; without a closing quote the result is empty, as
    // it is without the key.
    return end == std::string::npos ? std::string() : externalText.substr(begin, end - begin);
}

}  // namespace soap
