// The embedded database as an engine of the database layer: a folder of
// schema files (schema.h), its users (accounts.h) and the server logic of
// each session (server_session.h) behind the SQLite engine's interface.

#include "db/accounts.h"
#include "db/engine/drivers.h"
#include "db/schema.h"
#include "db/server_session.h"
#include "platform/core/message_language.h"
#include "platform/db/errors.h"
#include "platform/db/sqlite/sqlite_driver.h"

namespace dorvel::embedded {
namespace {

using platform::Message;
using platform::say;
using platform::db::DatabaseError;

// The database's message translations find these by their words in each language.
constexpr Message kNotADatabaseFolder{"'%1' não é uma pasta de banco de dados embutido (falta dorvel.db)",
                                      "'%1' no es una carpeta de base de datos embebida (falta dorvel.db)",
                                      "'%1' is not an embedded database folder (dorvel.db is missing)"};
// %1 takes the folder and %2 the bare file name, such as dorvel_ven.db. The
// ARQUIVO_DE_ESQUEMA_AUSENTE patterns of the seeded messages repeat the words around them, so a
// change of wording here needs the same change there.
constexpr Message kSchemaFileMissing{"O banco de dados embutido em '%1' não tem o arquivo %2",
                                     "La base de datos embebida en '%1' no tiene el archivo %2",
                                     "The embedded database in '%1' has no file %2"};

// Lets the SQLite driver own a ServerSession through its own base type, without knowing the ERP's
// server logic.
class EmbeddedSessionState final : public platform::db::sqlite::ServerSessionState {
public:
    EmbeddedSessionState(sqlite3* db, const std::string& user) : session(db, user) {}
    ServerSession session;
};

// Holds no data of its own: what a method needs comes in as the folder or the connection, so one
// instance can serve several sessions.
class EmbeddedServer final : public platform::db::sqlite::FolderServer {
public:
    std::vector<std::pair<std::string, std::filesystem::path>> schemaFiles(
        const std::filesystem::path& folder) const override {
        // The main file is tested first, so a folder that is no database, or does not exist, gets
        // its own message instead of a complaint about one missing file.
        if (!std::filesystem::is_regular_file(schemaFile(folder, "dorvel")))
            throw DatabaseError(say(kNotADatabaseFolder, {folder.string()}));
        std::vector<std::pair<std::string, std::filesystem::path>> files;
        for (const std::string& schema : schemaNames()) {
            std::filesystem::path file = schemaFile(folder, schema);
            // Checked before anything is opened, because SQLite with its default flags creates an
            // empty file where one is missing.
            if (!std::filesystem::is_regular_file(file))
                throw DatabaseError(say(kSchemaFileMissing, {folder.string(), file.filename().string()}));
            files.emplace_back(schema, std::move(file));
        }
        return files;
    }

    std::string logIn(sqlite3* db, const std::string& user, const std::string& password) const override {
        // A wrong name and a wrong password give the same text, which tells the caller nothing
        // about which accounts exist. Its ORA-01017 code is what the seeded message of that key
        // looks for.
        if (!verifyLogin(db, user, password)) throw DatabaseError("ORA-01017: invalid username/password; logon denied");
        return databaseName(user);
    }

    std::unique_ptr<platform::db::sqlite::ServerSessionState> startSession(sqlite3* db,
                                                                           const std::string& user) const override {
        return std::make_unique<EmbeddedSessionState>(db, user);
    }

    // The embedded:: prefix is needed here and in the next method: the bare name would find the
    // member itself, which would then call itself without end.
    std::set<std::string> routineNames() const override { return embedded::routineNames(); }
    std::set<std::string> sessionTables() const override { return embedded::sessionTables(); }
    std::string sessionSchema() const override { return embedded::kSessionSchema; }
};

}  // namespace
}  // namespace dorvel::embedded

// The driver shares ownership of the server object, so it needs no other owner to keep it alive.
std::unique_ptr<platform::db::Driver> dorvel::embeddedDriver() {
    return std::make_unique<platform::db::sqlite::SqliteDriver>(std::make_shared<embedded::EmbeddedServer>());
}
