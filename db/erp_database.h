#pragma once
// The ERP's database behind the generic database layer (platform/db): a
// database folder on the embedded engine and a PostgreSQL database holding
// the host database contract on the server engine.

namespace dorvel {

// Registers both engines with the database layer, so that a connection
// whose SERVER NAME is a database folder or a server address opens a
// session of the ERP's database. Call it before the first connection opens;
// later calls do nothing. The engines stay registered while this library
// is loaded.
void registerDatabaseEngines();

// The file beside the schema files of a database folder that holds the
// password of the module's role when the folder's builder generated it.
inline constexpr const char* kRoleSecretFile = "role.secret";

}  // namespace dorvel
