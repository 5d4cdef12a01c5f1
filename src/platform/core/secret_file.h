#pragma once
#include <filesystem>
#include <string>

namespace platform {

// The first line of a file that holds a secret (a password), without its
// line end and trailing blanks. Throws std::runtime_error naming the file
// (as `what`, e.g. "role password file") when it cannot be read, or when its
// group or other users have any right on it: a secret others may read is no
// longer one.
std::string readSecretFile(const std::filesystem::path& file, const std::string& what);

// Throws the same std::runtime_error as readSecretFile when the group or
// other users have any right on `file`.
void requireOwnerOnly(const std::filesystem::path& file, const std::string& what);

}  // namespace platform
