#pragma once
#include <optional>
#include <string>

// Settings of the module that the site configures, never built in:
//   RELATORIOS_ROLE_NAME            role enabled on a connection the module opens itself (DORVEL_USER)
//   RELATORIOS_ROLE_PASSWORD        that role's password, or
//   RELATORIOS_ROLE_PASSWORD_FILE   a file holding it (first line), readable by its owner only
//   RELATORIOS_DB, RELATORIOS_USER, RELATORIOS_PASSWORD
//                                   server, user and password used before any handoff
//   RELATORIOS_REPORT_DB            a read-only server (hot standby) of the same database that the
//                                   report windows read from, as the role; unset, they read
//                                   where every other query does
// An embedded database folder may also keep its role password in the file
// "role.secret" (readable by its owner only); it is used when neither role
// password setting is given.
struct ModuleSettings {
    std::string roleName = "DORVEL_USER";
    std::optional<std::string> rolePassword;
    std::optional<std::string> rolePasswordFile;  // read only when a connection of the module's own needs it
    std::string serverName;
    std::string userName;
    std::string password;
    std::string reportServer;

    static ModuleSettings fromEnvironment();
    // The role password for a connection to serverName. Throws when the
    // configured file cannot be read or others may read it.
    std::string rolePasswordFor(const std::string& serverName) const;
};
