/*
 * Carries values between the module and SQLite: text is prepared, values are bound to its numbered
 * parameters, rows are stepped through and columns are read back. Dates travel as ISO text and are
 * recognised again on reading. Engine failures that are checked end in one function that throws
 * the connection's last error, so it has to run before another engine call replaces that error.
 */
#include "platform/db/sqlite/sqlite_statement.h"

#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/db/sqlite/engine_error.h"

#include <cctype>

namespace platform::db::sqlite {

void fail(sqlite3* db) {
    // Only the session's cancel check interrupts a statement.
    if (sqlite3_errcode(db) == SQLITE_INTERRUPT) throw QueryCancelled();
    throw DatabaseError(engineErrorText(db));
}

void execute(sqlite3* db, std::string_view sql) {
    // The engine call needs a terminating zero, which a view does not promise.
    const std::string text(sql);
    if (sqlite3_exec(db, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) fail(db);
}

// When this throws, the destructor does not run, so no savepoint is rolled back that was never
// opened.
Savepoint::Savepoint(sqlite3* db) : db_(db) {
    if (sqlite3_exec(db_, "SAVEPOINT relatorios_block", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_);
}

// ROLLBACK TO undoes the work but leaves the savepoint open; RELEASE then removes it. The result
// is ignored because a destructor must not throw while another error is on its way.
Savepoint::~Savepoint() {
    if (!released_)
        sqlite3_exec(db_, "ROLLBACK TO relatorios_block; RELEASE relatorios_block", nullptr, nullptr, nullptr);
}

void Savepoint::release() {
    if (sqlite3_exec(db_, "RELEASE relatorios_block", nullptr, nullptr, nullptr) != SQLITE_OK) fail(db_);
    // Set only after success: if RELEASE fails, the destructor still rolls the work back.
    released_ = true;
}

Statement::Statement(sqlite3* db, std::string_view text, std::string_view* rest) : db_(db) {
    const char* tail = nullptr;
    // Text of only blanks or comments prepares without error and leaves stmt_ null, which is what
    // empty() reports.
    if (sqlite3_prepare_v2(db, text.data(), int(text.size()), &stmt_, &tail) != SQLITE_OK) fail(db);
    // rest is a view into the caller's text, not a copy: for "A; B" it is " B". The caller's
    // buffer must outlive it.
    if (rest) *rest = text.substr(std::size_t(tail - text.data()));
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

void Statement::check(int rc) const {
    if (rc != SQLITE_OK) fail(db_);
}

// Looks each parameter up by its name, so the second value goes to "?2" wherever and however often
// that occurs. A parameter with no value in the list keeps its earlier binding, or NULL if it had
// none.
void Statement::bind(const std::vector<Value>& values) {
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::string name = "?" + std::to_string(i + 1);
        const int index = sqlite3_bind_parameter_index(stmt_, name.c_str());
        if (index == 0) continue;  // the parameter stands only in a comment
        const Value& v = values[i];
        switch (v.kind()) {
            case ValueKind::Null:
                bindNull(index);
                break;
            case ValueKind::Integer:
                bind(index, v.toInt());
                break;
            case ValueKind::Float:
                bind(index, v.toDouble());
                break;
            case ValueKind::Text:
                bind(index, v.toString());
                break;
            case ValueKind::DateTime:
                // Stored as ISO text, the form value() turns back into a date; Value::toString()
                // would give day-first text instead.
                bind(index, toIsoText(v.toDateTime().days));
                break;
            case ValueKind::Blob: {
                const Blob& b = v.toBlob();
                bindBlob(index, b.data(), int(b.size()));
                break;
            }
        }
    }
}

Statement& Statement::bind(int index, std::int64_t value) {
    check(sqlite3_bind_int64(stmt_, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value) {
    check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

// SQLITE_TRANSIENT makes the engine copy the text at once, so the temporaries passed by
// bind(values) may die when the call returns.
Statement& Statement::bind(int index, std::string_view text) {
    // An empty view may point nowhere, and no text at all would bind NULL.
    check(sqlite3_bind_text(stmt_, index, text.data() ? text.data() : "", int(text.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindBlob(int index, const void* data, int size) {
    check(sqlite3_bind_blob(stmt_, index, data, size, SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index) {
    check(sqlite3_bind_null(stmt_, index));
    return *this;
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The error is read before the reset that makes the statement reusable.
    try {
        fail(db_);
    } catch (...) {
        // A reset keeps the bound values, so stepping again repeats the statement with the same
        // ones.
        sqlite3_reset(stmt_);
        throw;
    }
}

// Rows, if there are any, are discarded. When a step throws, reset() is not reached and the
// bindings stay.
void Statement::run() {
    while (step()) {}
    reset();
}

void Statement::reset() {
    sqlite3_reset(stmt_);
    // sqlite3_reset alone keeps the bindings; clearing them makes a parameter left unbound in the
    // next run NULL rather than its old value.
    sqlite3_clear_bindings(stmt_);
}

// value() asks this for every text cell, so the answer is kept per column: -1 unknown, 0 no, 1
// yes. The type is signed char because plain char may be unsigned, and -1 would then not test
// below zero.
bool Statement::declaredAsText(int column) const {
    if (textColumns_.empty()) textColumns_.assign(std::size_t(columnCount()), -1);
    signed char& known = textColumns_[std::size_t(column)];
    if (known < 0) known = lookUpDeclaredAsText(column) ? 1 : 0;
    return known == 1;
}

// Matches parts of the declared type in any letter case: "varchar2(30)" contains CHAR and counts
// as text, "DATE" does not. An expression has no declared type and yields false.
bool Statement::lookUpDeclaredAsText(int column) const {
    const char* declared = sqlite3_column_decltype(stmt_, column);
    if (!declared) return false;
    std::string type(declared);
    for (char& c : type) c = char(std::toupper(static_cast<unsigned char>(c)));
    return type.find("CHAR") != std::string::npos || type.find("TEXT") != std::string::npos ||
           type.find("CLOB") != std::string::npos;
}

int Statement::columnCount() const { return sqlite3_column_count(stmt_); }

std::string Statement::columnName(int column) const {
    const char* name = sqlite3_column_name(stmt_, column);
    return name ? name : "";
}

Value Statement::value(int column) const {
    switch (sqlite3_column_type(stmt_, column)) {
        case SQLITE_INTEGER:
            return Value(std::int64_t(sqlite3_column_int64(stmt_, column)));
        case SQLITE_FLOAT:
            return Value(sqlite3_column_double(stmt_, column));
        case SQLITE_TEXT: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
            // The length is asked after the text, so it counts the bytes of the UTF-8 form just
            // fetched, zero bytes included.
            const std::string_view s(text, std::size_t(sqlite3_column_bytes(stmt_, column)));
            // The database keeps dates as ISO-8601 text; they come back as dates.
            // A column declared as text stays text whatever it holds; a computed
            // column has no declared type and is judged by its value.
            if (!declaredAsText(column))
                if (auto days = dayCountFromIso(s)) return Value(DateTime{*days});
            return Value(std::string(s));
        }
        case SQLITE_BLOB: {
            const auto* data = static_cast<const std::uint8_t*>(sqlite3_column_blob(stmt_, column));
            // An empty blob may come as a null pointer with size 0, which still makes a valid
            // empty range.
            return Value(Blob(data, data + sqlite3_column_bytes(stmt_, column)));
        }
        default:
            return Value();
    }
}

bool Statement::isNull(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
// The engine converts where the stored type differs, and NULL reads as 0; isNull() tells the two
// apart.
std::int64_t Statement::integer(int column) const { return sqlite3_column_int64(stmt_, column); }
double Statement::real(int column) const { return sqlite3_column_double(stmt_, column); }

// Copies the bytes, since the engine's pointer lasts only until the next step or reset. NULL gives
// an empty string, just like stored empty text.
std::string Statement::text(int column) const {
    const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
    return data ? std::string(data, std::size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
}

std::string Statement::blob(int column) const {
    const auto* data = static_cast<const char*>(sqlite3_column_blob(stmt_, column));
    return data ? std::string(data, std::size_t(sqlite3_column_bytes(stmt_, column))) : std::string();
}

}  // namespace platform::db::sqlite
