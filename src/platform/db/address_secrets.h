#pragma once
#include <string>
#include <string_view>

namespace platform::db {

// A database address (a connection's SERVER NAME, a program's --db) may
// carry a password: the "user:password@" of a URI, or a password= entry of a
// connection string or of a URI's query. These give what may be shown of it
// in a message, whether the address is well formed or not.

// The address with each password in it as "***".
std::string shownAddress(std::string_view address);

// A message about the address (an engine's complaint that may quote a part
// of it) with each password of the address in it, as written or
// percent-decoded, replaced by "***".
std::string withoutAddressSecrets(std::string message, std::string_view address);

}  // namespace platform::db
