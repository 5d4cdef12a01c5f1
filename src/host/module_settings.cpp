#include "host/module_settings.h"

#include "db/erp_database.h"
#include "host/report_server.h"
#include "platform/core/secret_file.h"
#include "platform/db/errors.h"

#include <cstdlib>
#include <filesystem>

namespace {
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// The first line of a file that holds a secret; a file that others may read
// is refused, as its secret is no longer one.
std::string secretFileLine(const std::filesystem::path& file) {
    try {
        return platform::readSecretFile(file, "role password file");
    } catch (const std::runtime_error& e) {
        throw platform::db::DatabaseError(e.what());
    }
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
    s.reportServer = env(kReportServerSetting).value_or("");
    return s;
}

std::string ModuleSettings::rolePasswordFor(const std::string& server) const {
    if (rolePassword) return *rolePassword;
    if (rolePasswordFile) return secretFileLine(*rolePasswordFile);
    if (!server.empty()) {
        const auto stored = std::filesystem::path(server) / dorvel::kRoleSecretFile;
        if (std::filesystem::exists(stored)) return secretFileLine(stored);
    }
    throw platform::db::DatabaseError("No password is configured for the role " + roleName +
                                      " (set RELATORIOS_ROLE_PASSWORD or RELATORIOS_ROLE_PASSWORD_FILE)");
}
