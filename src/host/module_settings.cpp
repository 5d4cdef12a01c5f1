#include "host/module_settings.h"

#include "db/erp_database.h"
#include "platform/db/errors.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

std::optional<std::string> firstLine(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) return std::nullopt;
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}
// The first line of a file that holds a secret; a file that others may read
// is refused, as its secret is no longer one.
std::string secretFileLine(const std::filesystem::path& file) {
    std::error_code error;
    const auto status = std::filesystem::status(file, error);
    using std::filesystem::perms;
    if (!error && std::filesystem::exists(status) && (status.permissions() & (perms::group_all | perms::others_all)) != perms::none)
        throw platform::db::DatabaseError("The role password file '" + file.string() +
                                          "' may be read by other users; make it readable by its owner only "
                                          "(chmod 600)");
    auto line = firstLine(file);
    if (!line) throw platform::db::DatabaseError("Cannot read the role password file '" + file.string() + "'");
    return *line;
}
}  // namespace

ModuleSettings ModuleSettings::fromEnvironment() {
    ModuleSettings s;
    if (auto v = env("RELATORIOS_ROLE_NAME"); v && !v->empty()) s.roleName = *v;
    s.rolePassword = env("RELATORIOS_ROLE_PASSWORD");
    s.rolePasswordFile = env("RELATORIOS_ROLE_PASSWORD_FILE");
    s.serverName = env("RELATORIOS_DB").value_or("");
    s.userName = env("RELATORIOS_USER").value_or("");
    s.password = env("RELATORIOS_PASSWORD").value_or("");
    return s;
}

std::string ModuleSettings::rolePasswordFor(const std::string& server) const {
    if (rolePassword) return *rolePassword;
    if (rolePasswordFile) return secretFileLine(*rolePasswordFile);
    if (!server.empty()) {
        const auto stored = std::filesystem::path(server) / dorvel::kRoleSecretFile;
        if (std::filesystem::exists(stored)) return secretFileLine(stored);
    }
    throw platform::db::DatabaseError(
        "No password is configured for the role " + roleName +
        " (set RELATORIOS_ROLE_PASSWORD or RELATORIOS_ROLE_PASSWORD_FILE)");
}
