#pragma once
// The demo database on a PostgreSQL server: the same deterministic data as
// the embedded builder (built there first, then copied table by table with
// COPY), the host database contract, and the login roles DEMO and GERENTE.

#include "db/demo/demo_data.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace dorvel::server {

struct ServerLoad {
    std::vector<std::string> madeRoles;  // login roles the load made; the others were there and kept their password
    std::vector<std::string> warnings;   // what failed after the load had committed
};

// Loads the demo into the database that uri names, connecting as the
// URI's user (the database's owner or a superuser, who may create roles).
// The application role's password is options.rolePassword, which must be
// set. The load is one transaction: when it fails or is refused, the
// database and the cluster's roles are as they were. With
// options.replaceExisting the ERP's schemas are replaced, unless objects
// outside them depend on them, or they hold objects the demo does not make
// (tables, functions, triggers, constraints, row policies, rights given to
// other roles): then the load is refused, naming those objects. The login roles DEMO and
// GERENTE are made when the cluster has none of that name; one that exists
// is never altered, and one that an earlier load did not make refuses the
// load. Throws std::runtime_error with the reason. Once the transaction has
// committed the load is done: `committed` runs (the caller puts the role
// password in place there), and a later step that fails (ANALYZE) is one
// of the result's warnings. The embedded build copied from lives in a
// private temporary folder that is removed however the load ends, also when
// the process is killed.
ServerLoad loadDemoServer(const std::string& uri, const embedded::DemoOptions& options,
                          embedded::DemoProgress progress = {}, const std::function<void()>& committed = {});

// Copies the rows of tables (as the server names them) from the embedded
// database in folder into the database that uri names, which holds them
// already, with COPY. Throws std::runtime_error with the server's message.
void copyEmbeddedTables(const std::string& uri, const std::filesystem::path& folder,
                        const std::vector<std::string>& tables);

}  // namespace dorvel::server
