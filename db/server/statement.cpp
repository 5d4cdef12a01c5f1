/*
 * Wraps SQLite's C interface so that a failed prepare, bind, step or direct execution throws a
 * DatabaseError. A statement is prepared by its constructor, then bound, stepped and read row by
 * row, and reset before it is used again. It finalizes its own handle but only borrows the
 * connection, which must stay open until the statement is gone.
 */
#include "db/server/statement.h"

#include "platform/db/sqlite/engine_error.h"

namespace dorvel::embedded {

using platform::db::sqlite::engineErrorText;

void execute(sqlite3* db, std::string_view sql) {
    char* message = nullptr;
    // sqlite3_exec needs a terminating zero, which a string_view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // The low byte of an extended code is its primary code: 778, a failed write, gives 10,
        // SQLITE_IOERR. For I/O errors and a full disk engineErrorText supplies the text even when
        // SQLite gave a message.
        const int primary = sqlite3_extended_errcode(db) & 0xff;
        std::string error =
            message && primary != SQLITE_IOERR && primary != SQLITE_FULL ? message : engineErrorText(db);
        sqlite3_free(message);
        throw DatabaseError(error);
    }
}

Statement::Statement(sqlite3* db, std::string_view sql) : db_(db) {
    // Only the first statement in sql is compiled; text after it is ignored because no tail
    // pointer is requested.
    if (sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK) fail("prepare");
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::fail(const char* what) const { throw DatabaseError(engineErrorText(db_) + " (" + what + ")"); }

Statement& Statement::bind(int index, std::int64_t value) {
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail("bind");
    return *this;
}

Statement& Statement::bind(int index, double value) {
    if (sqlite3_bind_double(stmt_, index, value) != SQLITE_OK) fail("bind");
    return *this;
}

Statement& Statement::bind(int index, std::string_view text) {
    // SQLite copies the text, so the caller's buffer may go at once. A string_view with a null
    // data pointer binds NULL, not empty text.
    if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        fail("bind");
    return *this;
}

Statement& Statement::bindBlob(int index, const void* data, int size) {
    if (sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT) != SQLITE_OK) fail("bind");
    return *this;
}

Statement& Statement::bindNull(int index) {
    if (sqlite3_bind_null(stmt_, index) != SQLITE_OK) fail("bind");
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error text travels with the statement; reset clears it for reuse.
    std::string error = engineErrorText(db_);
    sqlite3_reset(stmt_);
    throw DatabaseError(error);
}

void Statement::run() {
    // Any rows are read and dropped. The reset that follows also clears the bindings, so
    // parameters must be bound again before the next run.
    while (step()) {}
    reset();
}

void Statement::reset() {
    // The return code only repeats the error of the last step, which has already been thrown.
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// Ask this before reading the column, since a converting read can change the reported type. The
// readers below give 0 or an empty string for NULL.
bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

std::string Statement::text(int column) const {
    // The text is fetched before its size because the fetch may convert the value and change its
    // length.
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string Statement::blob(int column) const {
    // SQLite returns a null pointer for a zero-length blob too, so NULL and an empty blob look
    // alike here.
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return data ? std::string(data, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
}

}  // namespace dorvel::embedded
