#include "platform/core/secret_file.h"

#include <fstream>
#include <stdexcept>

namespace platform {

void requireOwnerOnly(const std::filesystem::path& file, const std::string& what) {
    using std::filesystem::perms;
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    if (!error && std::filesystem::exists(status) &&
        (status.permissions() & (perms::group_all | perms::others_all)) != perms::none)
        throw std::runtime_error("The " + what + " '" + file.string() +
                                 "' may be read by other users; make it readable by its owner only (chmod 600)");
}

std::string readSecretFile(const std::filesystem::path& file, const std::string& what) {
    requireOwnerOnly(file, what);
    std::ifstream in(file);
    std::string line;
    if (!in) throw std::runtime_error("Cannot read the " + what + " '" + file.string() + "'");
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

}  // namespace platform
