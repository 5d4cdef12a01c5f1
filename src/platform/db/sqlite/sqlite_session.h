#pragma once
#include "platform/db/dialect/oracle_to_sqlite.h"
#include "platform/db/last_translation.h"
#include "platform/db/session.h"
#include "platform/db/sqlite/folder_server.h"

#include <filesystem>
#include <memory>
#include <set>
#include <string>

struct sqlite3;

namespace platform::db::sqlite {

// A database session on an embedded database folder: one SQLite file per
// schema, attached under the schema's name. The module's Oracle-dialect SQL
// is translated on the way in; the folder's server logic runs inside.
class SqliteSession : public Session, public std::enable_shared_from_this<SqliteSession> {
public:
    // Opens the folder as user. Throws DatabaseError when the folder is not
    // an embedded database or the user name or password is wrong. server and
    // translator must outlive the session.
    static std::shared_ptr<SqliteSession> open(const std::filesystem::path& folder, const std::string& user,
                                               const std::string& password, std::shared_ptr<const FolderServer> server,
                                               const dialect::OracleToSqlite& translator);
    ~SqliteSession() override;

    std::unique_ptr<Cursor> open(const std::string& sql, const std::vector<Value>& values) override;
    void execute(const std::string& sql, const std::vector<Value>& values) override;
    void setCancelCheck(CancelCheck check) override;

private:
    // A text for the engine and the names the module's text quotes, which
    // keep their letters as result columns.
    struct Translation {
        std::string sql;
        std::set<std::string> quotedNames;
    };
    class Translator {
    public:
        explicit Translator(const dialect::OracleToSqlite& dialect) : dialect_(dialect) {}
        Translation translate(std::string_view sql) const;

    private:
        const dialect::OracleToSqlite& dialect_;
    };

    SqliteSession(std::shared_ptr<const FolderServer> server, const dialect::OracleToSqlite& translator)
            : folderServer_(std::move(server)), translator_(translator), translations_(translator_) {}
    const Translation& translate(const std::string& sql) { return translations_.of(sql); }
    static int askCancelCheck(void* session);

    sqlite3* db_ = nullptr;
    std::string user_;
    std::shared_ptr<const FolderServer> folderServer_;
    Translator translator_;
    LastTranslation<Translator> translations_;
    std::unique_ptr<ServerSessionState> server_;
    CancelCheck cancelCheck_;
};

// The embedded engine's clock runs this many seconds ahead of the local
// clock (negative: behind). Read once from RELATORIOS_SERVER_CLOCK_OFFSET;
// tests set it directly.
void setServerClockOffset(double seconds);

}  // namespace platform::db::sqlite
