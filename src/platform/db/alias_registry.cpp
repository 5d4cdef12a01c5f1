#include "platform/db/alias_registry.h"

#include "platform/db/errors.h"

#include <QString>
#include <map>

namespace platform::db::aliases {
namespace {
std::map<std::string, Connection*>& table() {
    static std::map<std::string, Connection*> aliases;
    return aliases;
}
std::string key(std::string_view alias) {
    return QString::fromUtf8(alias.data(), qsizetype(alias.size())).toUpper().toStdString();
}
}  // namespace

void add(const std::string& alias, Connection* connection) {
    auto [it, inserted] = table().emplace(key(alias), connection);
    if (!inserted) throw DatabaseError("A database named '" + alias + "' already exists in this process");
}

void remove(const std::string& alias, Connection* connection) {
    auto it = table().find(key(alias));
    if (it != table().end() && it->second == connection) table().erase(it);
}

Connection* find(std::string_view alias) {
    auto it = table().find(key(alias));
    return it == table().end() ? nullptr : it->second;
}

}  // namespace platform::db::aliases
