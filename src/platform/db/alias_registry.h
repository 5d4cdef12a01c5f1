#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

class Connection;

// Which side of the process a connection name belongs to. A module loaded
// into a host keeps its own names: the host may have a connection called
// "Data_Base" of its own while the module's "Data_Base" is another one. The
// module is several shared libraries, so the side is not a binary but is
// fixed when the code is compiled: the host's code is built with
// RELATORIOS_ALIAS_SCOPE="host"; the module's libraries, the programs that
// run reports on their own and the tests keep the default.
struct AliasScope {
    std::string_view side;
};

#ifndef RELATORIOS_ALIAS_SCOPE
#define RELATORIOS_ALIAS_SCOPE "module"
#endif

// The scope of the code that calls this (hidden: each library keeps the side
// it was compiled for, never one a program or another library defines).
__attribute__((visibility("hidden"))) inline AliasScope callerScope() { return {RELATORIOS_ALIAS_SCOPE}; }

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
