#include "db/attached_database.h"

#include "db/schema.h"
#include "platform/db/errors.h"
#include "platform/db/messages.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dorvel::embedded {

using platform::Message;
using platform::say;
using platform::db::DatabaseError;
using platform::db::sqlite::execute;
using platform::db::sqlite::Statement;

namespace {
constexpr Message kCannotCreateFile{"Não é possível criar %1: %2", "No se puede crear %1: %2", "Cannot create %1: %2"};
constexpr Message kFolderLacksFile{
    "A pasta de banco de dados %1 não tem o arquivo %2.db; crie-a antes (por exemplo com o gerador de demonstração).",
    "La carpeta de base de datos %1 no tiene el archivo %2.db; créela antes (por ejemplo con el generador de "
    "demostración).",
    "The database folder %1 has no file %2.db; build it first (for example with the demo generator)."};
constexpr Message kCannotOpenConnection{"Não é possível abrir uma conexão com o banco de dados: %1",
                                        "No se puede abrir una conexión con la base de datos: %1",
                                        "Cannot open a database connection: %1"};

void createPrivateFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw DatabaseError(say(kCannotCreateFile, {file.string(), std::strerror(error)}));
    }
    ::close(fd);
}
}  // namespace

AttachedDatabase::AttachedDatabase(const std::filesystem::path& dir, Mode mode) : dir_(dir) {
    if (mode == Mode::Create) {
        std::filesystem::create_directories(dir);
        // The files hold password hashes: readable by their owner only. The
        // engine gives its journals the mode of their database file.
        for (const auto& schema : schemaNames()) createPrivateFile(schemaFile(dir, schema));
    } else {
        for (const auto& schema : schemaNames()) {
            if (!std::filesystem::is_regular_file(schemaFile(dir, schema)))
                throw DatabaseError(say(kFolderLacksFile, {dir.string(), schema}));
        }
    }
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string error = db_ ? sqlite3_errmsg(db_) : say(platform::db::kOutOfMemory);
        sqlite3_close(db_);
        throw DatabaseError(say(kCannotOpenConnection, {error}));
    }
    // Attaching reads each file's schema: beside another connection that is
    // opening or writing the same files it waits, as the module's sessions do.
    sqlite3_busy_timeout(db_, 5000);
    try {
        for (const auto& schema : schemaNames()) {
            // The schema names are our own constants; the path travels as a parameter.
            Statement attach(db_, "ATTACH DATABASE ?1 AS " + schema);
            attach.bind(1, schemaFile(dir, schema).string()).run();
        }
        execute(db_, "PRAGMA foreign_keys = ON");
    } catch (...) {
        sqlite3_close(db_);
        throw;
    }
}

AttachedDatabase::~AttachedDatabase() { sqlite3_close(db_); }

}  // namespace dorvel::embedded
