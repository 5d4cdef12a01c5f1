#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Connection;

// Which program or library a connection name belongs to. A module loaded
// into a host keeps its own names: the host may have a connection called
// "Data_Base" of its own while the module's "Data_Base" is another one.
struct AliasScope {
    const void* tag = nullptr;
    bool operator<(const AliasScope& other) const { return tag < other.tag; }
};

namespace detail {
// One of these per program or library: a hidden symbol is never shared
// between a program and the libraries it loads.
__attribute__((visibility("hidden"))) inline const char aliasScopeTag = 0;
}  // namespace detail

// The scope of the program or library whose code calls this.
__attribute__((visibility("hidden"))) inline AliasScope thisBinary() { return {&detail::aliasScopeTag}; }

// Aliases by which queries find their connection; letter case is not
// significant. One connection per alias and scope at a time.
namespace aliases {
void add(AliasScope scope, const std::string& alias, Connection* connection);  // throws when taken
void remove(AliasScope scope, const std::string& alias, Connection* connection);
Connection* find(AliasScope scope, std::string_view alias);
// Every connection of that name, whatever its scope (for diagnostics).
std::vector<Connection*> findAll(std::string_view alias);
}  // namespace aliases

}  // namespace platform::db
