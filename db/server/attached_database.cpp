#include "db/attached_database.h"

#include "db/schema.h"
#include "platform/db/errors.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dorvel::embedded {

using platform::db::DatabaseError;
using platform::db::sqlite::execute;
using platform::db::sqlite::Statement;

namespace {
void createPrivateFile(const std::filesystem::path& file) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0 || ::fchmod(fd, 0600) != 0) {
        const int error = errno;
        if (fd >= 0) ::close(fd);
        throw DatabaseError("Cannot create " + file.string() + ": " + std::strerror(error));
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
                throw DatabaseError("The database folder " + dir.string() + " has no file " + schema +
                                    ".db; build it first (for example with the demo generator).");
        }
    }
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
        const std::string error = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw DatabaseError("Cannot open a database connection: " + error);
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
