#include "host/module_settings.h"

#include "db/demo_data.h"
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
}  // namespace

ModuleSettings ModuleSettings::fromEnvironment() {
    ModuleSettings s;
    if (auto v = env("RELATORIOS_ROLE_NAME"); v && !v->empty()) s.roleName = *v;
    s.rolePassword = env("RELATORIOS_ROLE_PASSWORD");
    if (!s.rolePassword) {
        if (auto file = env("RELATORIOS_ROLE_PASSWORD_FILE")) {
            s.rolePassword = firstLine(*file);
            if (!s.rolePassword)
                throw platform::db::DatabaseError("Cannot read the role password file '" + *file + "'");
        }
    }
    s.serverName = env("RELATORIOS_DB").value_or("");
    s.userName = env("RELATORIOS_USER").value_or("");
    s.password = env("RELATORIOS_PASSWORD").value_or("");
    return s;
}

std::string ModuleSettings::rolePasswordFor(const std::string& server) const {
    if (rolePassword) return *rolePassword;
    if (!server.empty())
        if (auto stored = firstLine(std::filesystem::path(server) / dorvel::embedded::kRoleSecretFile)) return *stored;
    throw platform::db::DatabaseError(
        "No password is configured for the role " + roleName +
        " (set RELATORIOS_ROLE_PASSWORD or RELATORIOS_ROLE_PASSWORD_FILE)");
}
