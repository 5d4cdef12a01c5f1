// The embedded database as an engine of the database layer: a folder of
// schema files (schema.h), its users (accounts.h) and the server logic of
// each session (server_session.h) behind the SQLite engine's interface.

#include "db/accounts.h"
#include "db/engine/drivers.h"
#include "db/schema.h"
#include "db/server_session.h"
#include "platform/db/errors.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace dorvel::embedded {
namespace {

using platform::db::DatabaseError;

class EmbeddedSessionState final : public platform::db::sqlite::ServerSessionState {
public:
    EmbeddedSessionState(sqlite3* db, const std::string& user) : session(db, user) {}
    ServerSession session;
};

class EmbeddedServer final : public platform::db::sqlite::FolderServer {
public:
    std::vector<std::pair<std::string, std::filesystem::path>> schemaFiles(
        const std::filesystem::path& folder) const override {
        if (!std::filesystem::is_regular_file(schemaFile(folder, "dorvel")))
            throw DatabaseError("'" + folder.string() + "' is not an embedded database folder (dorvel.db is missing)");
        std::vector<std::pair<std::string, std::filesystem::path>> files;
        for (const std::string& schema : schemaNames()) {
            std::filesystem::path file = schemaFile(folder, schema);
            if (!std::filesystem::is_regular_file(file))
                throw DatabaseError("The embedded database in '" + folder.string() + "' has no file " +
                                    file.filename().string());
            files.emplace_back(schema, std::move(file));
        }
        return files;
    }

    std::string logIn(sqlite3* db, const std::string& user, const std::string& password) const override {
        if (!verifyLogin(db, user, password)) throw DatabaseError("ORA-01017: invalid username/password; logon denied");
        return databaseName(user);
    }

    std::unique_ptr<platform::db::sqlite::ServerSessionState> startSession(sqlite3* db,
                                                                           const std::string& user) const override {
        return std::make_unique<EmbeddedSessionState>(db, user);
    }

    std::set<std::string> routineNames() const override { return embedded::routineNames(); }
    std::set<std::string> sessionTables() const override { return embedded::sessionTables(); }
    std::string sessionSchema() const override { return embedded::kSessionSchema; }
};

}  // namespace
}  // namespace dorvel::embedded

std::unique_ptr<platform::db::Driver> dorvel::embeddedDriver() {
    return std::make_unique<platform::db::sqlite::SqliteDriver>(std::make_shared<embedded::EmbeddedServer>());
}
