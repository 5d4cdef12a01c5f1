#include "db/schema.h"

#include "db/attached_database.h"
#include "db/schema/schema_definition.h"
#include "db/server/statement.h"

#include <array>

namespace dorvel::embedded {
namespace {

const std::array<const SchemaDefinition*, 5>& definitions()
{
    static const std::array<const SchemaDefinition*, 5> all{
        &dorvelSchema(), &vendasSchema(), &producaoSchema(), &fiscalSchema(), &materiaisSchema()};
    return all;
}

// The definitions name their objects without a schema; on a connection with
// every file attached each CREATE must name the schema it belongs to.
std::string qualified(std::string sql, const std::string& schema)
{
    for (const std::string prefix : {"CREATE TABLE IF NOT EXISTS ", "CREATE INDEX IF NOT EXISTS "}) {
        for (auto at = sql.find(prefix); at != std::string::npos; at = sql.find(prefix, at + 1)) {
            sql.insert(at + prefix.size(), schema + ".");
        }
    }
    return sql;
}

constexpr int kSchemaVersion = 1;

}  // namespace

const std::vector<std::string>& schemaNames()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> all;
        for (const auto* definition : definitions()) all.emplace_back(definition->name);
        return all;
    }();
    return names;
}

std::filesystem::path schemaFile(const std::filesystem::path& dir, const std::string& schema)
{
    return dir / (schema + ".db");
}

void createTables(sqlite3* db)
{
    for (const auto* definition : definitions()) {
        const std::string schema = definition->name;
        execute(db, qualified(definition->tables, schema));
        execute(db, "PRAGMA " + schema + ".user_version = " + std::to_string(kSchemaVersion));
    }
}

void createIndexes(sqlite3* db)
{
    for (const auto* definition : definitions())
        execute(db, qualified(definition->indexes, definition->name));
}

void createSchema(const std::filesystem::path& dir)
{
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
}

}  // namespace dorvel::embedded
