/*
 * Creates the embedded server's databases, one file for each schema name in the catalogue, all
 * reached through a single connection. createSchema builds tables, indexes and error messages
 * inside one transaction, so a failure part way undoes them together and the exception still
 * reaches the caller.
 */
#include "db/schema.h"

#include "db/attached_database.h"
#include "db/catalogue/catalogue.h"
#include "db/catalogue/ddl.h"
#include "platform/db/sqlite/sqlite_statement.h"

namespace dorvel::embedded {

using platform::db::sqlite::execute;

namespace {

constexpr int kSchemaVersion = 1;

}  // namespace

const std::vector<std::string>& schemaNames() { return catalogue::schemas(); }

std::filesystem::path schemaFile(const std::filesystem::path& dir, const std::string& schema) {
    return dir / (schema + ".db");
}

void createTables(sqlite3* db) {
    for (const std::string& schema : schemaNames()) {
        execute(db, catalogue::embeddedTablesSql(schema));
        execute(db, "PRAGMA " + schema + ".user_version = " + std::to_string(kSchemaVersion));
    }
}

void createIndexes(sqlite3* db) {
    for (const std::string& schema : schemaNames()) execute(db, catalogue::embeddedIndexesSql(schema));
    normaliseDates(db);
}

void useWriteAheadLog(sqlite3* db) {
    for (const std::string& schema : schemaNames()) execute(db, "PRAGMA " + schema + ".journal_mode = WAL");
}

void createSchema(const std::filesystem::path& dir) {
    AttachedDatabase database(dir, AttachedDatabase::Mode::Create);
    execute(database.handle(), "BEGIN");
    try {
        createTables(database.handle());
        createIndexes(database.handle());
        seedErrorMessages(database.handle());
        execute(database.handle(), "COMMIT");
    } catch (...) {
        execute(database.handle(), "ROLLBACK");
        throw;
    }
    // Has to follow the COMMIT: SQLite cannot switch a database into WAL mode while a transaction
    // is open.
    useWriteAheadLog(database.handle());
}

}  // namespace dorvel::embedded
