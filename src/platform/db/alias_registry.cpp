#include "platform/db/alias_registry.h"

#include "platform/core/message_language.h"
#include "platform/db/errors.h"

#include <QString>
#include <map>
#include <utility>

namespace platform::db::aliases {

namespace {
constexpr Message kAliasTaken{"Já existe neste programa um banco de dados chamado '%1'",
                              "Ya existe en este programa una base de datos llamada '%1'",
                              "A database named '%1' already exists in this program"};
}  // namespace

namespace {
using Key = std::pair<const void*, std::string>;

std::map<Key, Connection*>& table() {
    static std::map<Key, Connection*> aliases;
    return aliases;
}
std::string upper(std::string_view alias) {
    return QString::fromUtf8(alias.data(), qsizetype(alias.size())).toUpper().toStdString();
}
}  // namespace

void add(AliasScope scope, const std::string& alias, Connection* connection) {
    auto [it, inserted] = table().emplace(Key{scope.side, upper(alias)}, connection);
    if (!inserted) throw DatabaseError(say(kAliasTaken, {alias}));
}

void remove(AliasScope scope, const std::string& alias, Connection* connection) {
    auto it = table().find(Key{scope.side, upper(alias)});
    if (it != table().end() && it->second == connection) table().erase(it);
}

Connection* find(AliasScope scope, std::string_view alias) {
    auto it = table().find(Key{scope.side, upper(alias)});
    return it == table().end() ? nullptr : it->second;
}

std::vector<Connection*> findAll(std::string_view alias) {
    std::vector<Connection*> found;
    const std::string name = upper(alias);
    for (const auto& [key, connection] : table())
        if (key.second == name) found.push_back(connection);
    return found;
}

}  // namespace platform::db::aliases
