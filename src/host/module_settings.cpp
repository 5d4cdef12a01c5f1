/*
 * Reads the module's settings from environment variables and finds the role password when a
 * connection needs it. fromEnvironment only stores values and opens no file; rolePasswordFor reads
 * a password file at each call, so a changed file takes effect at the next connect. Failures
 * become DatabaseError with a translated message.
 */
#include "host/module_settings.h"

#include "db/erp_database.h"
#include "host/report_server.h"
#include "platform/core/message_language.h"
#include "platform/core/secret_file.h"
#include "platform/db/errors.h"

#include <cstdlib>
#include <filesystem>

namespace {
constexpr platform::Message kSharedRolePasswordFile{
    "O arquivo de senha da função '%1' pode ser lido por outros usuários; deixe-o legível só pelo seu dono (chmod "
    "600)",
    "El archivo de contraseña del rol '%1' puede ser leído por otros usuarios; déjelo legible solo por su dueño "
    "(chmod 600)",
    "The role password file '%1' may be read by other users; make it readable by its owner only (chmod 600)"};
constexpr platform::Message kUnreadableRolePasswordFile{"Não é possível ler o arquivo de senha da função '%1'",
                                                        "No se puede leer el archivo de contraseña del rol '%1'",
                                                        "Cannot read the role password file '%1'"};
constexpr platform::Message kNoRolePassword{
    "Nenhuma senha está configurada para a função %1 (defina RELATORIOS_ROLE_PASSWORD ou "
    "RELATORIOS_ROLE_PASSWORD_FILE)",
    "Ninguna contraseña está configurada para el rol %1 (defina RELATORIOS_ROLE_PASSWORD o "
    "RELATORIOS_ROLE_PASSWORD_FILE)",
    "No password is configured for the role %1 (set RELATORIOS_ROLE_PASSWORD or RELATORIOS_ROLE_PASSWORD_FILE)"};

// Keeps an unset variable (nullopt) apart from one set to nothing (""), a difference
// rolePasswordFor depends on.
std::optional<std::string> env(const char* name) {
    const char* value = std::getenv(name);
    if (!value) return std::nullopt;
    return std::string(value);
}

// The first line of a file that holds a secret; a file that others may read
// is refused, as its secret is no longer one.
std::string secretFileLine(const std::filesystem::path& file) {
    // Permissions are checked before the content is read. Each step has its own try block so that
    // the message tells the two failures apart.
    try {
        platform::requireOwnerOnly(file, "role password file");
    } catch (const std::runtime_error&) {
        throw platform::db::DatabaseError(platform::say(kSharedRolePasswordFile, {file.string()}));
    }
    try {
        return platform::readSecretFile(file, "role password file");
    } catch (const std::runtime_error&) {
        throw platform::db::DatabaseError(platform::say(kUnreadableRolePasswordFile, {file.string()}));
    }
}
}  // namespace

ModuleSettings ModuleSettings::fromEnvironment() {
    ModuleSettings s;
    // An empty variable leaves the default role name in place.
    if (auto v = env("RELATORIOS_ROLE_NAME"); v && !v->empty()) s.roleName = *v;
    s.rolePassword = env("RELATORIOS_ROLE_PASSWORD");
    s.rolePasswordFile = env("RELATORIOS_ROLE_PASSWORD_FILE");
    s.serverName = env("RELATORIOS_DB").value_or("");
    s.userName = env("RELATORIOS_USER").value_or("");
    s.password = env("RELATORIOS_PASSWORD").value_or("");
    s.reportServer = env(kReportServerSetting).value_or("");
    return s;
}

// The first source that is set wins: the password itself, then the named file, then a file in the
// server's folder, which treats the server name as a directory path. A variable set to "" still
// counts as set, so the search stops there and Database1AfterConnect refuses the empty password. A
// named file that cannot be read throws and does not fall through to the server's folder.
std::string ModuleSettings::rolePasswordFor(const std::string& server) const {
    if (rolePassword) return *rolePassword;
    if (rolePasswordFile) return secretFileLine(*rolePasswordFile);
    if (!server.empty()) {
        const auto stored = std::filesystem::path(server) / dorvel::kRoleSecretFile;
        if (std::filesystem::exists(stored)) return secretFileLine(stored);
    }
    throw platform::db::DatabaseError(platform::say(kNoRolePassword, {roleName}));
}
