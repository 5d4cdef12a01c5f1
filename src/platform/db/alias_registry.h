#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Connection;

// Which side of the process a connection name belongs to. A module loaded
// into a host keeps its own names: the host may have a connection called
// "Data_Base" of its own while the module's "Data_Base" is another one. The
// side is the binary whose code names the connection (the module library, a
// program, a test): each holds its own copy of a hidden tag, whose address
// tells it apart. Nothing needs to be defined when the code is compiled.
struct AliasScope {
    const void* side;
};

namespace detail {
__attribute__((visibility("hidden"))) inline const char aliasScopeTag = 0;
}

// The scope of the binary that calls this (hidden, like its tag, so every
// binary has its own).
__attribute__((visibility("hidden"))) inline AliasScope callerScope() { return {&detail::aliasScopeTag}; }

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
