#pragma once
#include <string>
#include <string_view>

namespace platform::db {

class Connection;

// Aliases by which queries find their connection; letter case is not
// significant. One connection per alias at a time.
namespace aliases {
void add(const std::string& alias, Connection* connection);  // throws when taken
void remove(const std::string& alias, Connection* connection);
Connection* find(std::string_view alias);
}  // namespace aliases

}  // namespace platform::db
