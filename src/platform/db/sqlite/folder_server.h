#pragma once
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace platform::db::sqlite {

// What one session of the database's server logic keeps (its package
// state, its registered routines). Destroyed before the connection closes.
class ServerSessionState {
public:
    virtual ~ServerSessionState() = default;
};

// The server side of an embedded database folder: which SQLite files it
// holds, who may log in, and the server logic each session runs. The SQLite
// engine opens and attaches the files, translates the SQL and runs it; the
// rest is asked here.
class FolderServer {
public:
    virtual ~FolderServer() = default;

    // The schema files of the database in folder, each with the schema name
    // it is attached under. Throws DatabaseError when folder holds no such
    // database or misses one of them.
    virtual std::vector<std::pair<std::string, std::filesystem::path>> schemaFiles(
        const std::filesystem::path& folder) const = 0;
    // Checks user and password on a connection with the schemas attached;
    // returns the user as the server names it. Throws DatabaseError when the
    // login is refused.
    virtual std::string logIn(sqlite3* db, const std::string& user, const std::string& password) const = 0;
    // Installs the session-private tables and the server routines.
    virtual std::unique_ptr<ServerSessionState> startSession(sqlite3* db, const std::string& user) const = 0;

    // Lower-case dotted names of the server routines ("app.pkg_sales.get_company").
    virtual std::set<std::string> routineNames() const = 0;
    // Session-private tables as SQL names them ("app.session_rows").
    virtual std::set<std::string> sessionTables() const = 0;
    // The schema that holds them on a connection ("session").
    virtual std::string sessionSchema() const = 0;
};

}  // namespace platform::db::sqlite
