#pragma once
// The one wrapper of an SQLite prepared statement, used by the embedded
// engine's sessions and by the ERP's server logic on the same connections.
// Every failure becomes a platform::db::DatabaseError carrying the engine's
// message; a statement stopped by the session's cancel check becomes
// QueryCancelled.

#include "platform/db/value.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::sqlite {

// Runs one or more statements that return no rows.
void execute(sqlite3* db, std::string_view sql);

// Owns one prepared statement; finalised when it goes out of scope.
class Statement {
public:
    // Prepares the first statement of text; rest receives what follows it.
    Statement(sqlite3* db, std::string_view text, std::string_view* rest = nullptr);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool empty() const { return stmt_ == nullptr; }  // the text held only blanks or comments

    // values[N-1] goes to "?N"; a parameter that stands only in a comment is skipped.
    void bind(const std::vector<Value>& values);
    // Parameters are numbered from 1, as SQLite numbers them.
    Statement& bind(int index, std::int64_t value);
    Statement& bind(int index, int value) { return bind(index, static_cast<std::int64_t>(value)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, std::string_view text);
    Statement& bind(int index, const char* text) { return bind(index, std::string_view(text)); }
    Statement& bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
    Statement& bindBlob(int index, const void* data, int size);
    Statement& bindNull(int index);
    template <typename T>
    Statement& bind(int index, const std::optional<T>& value) {
        return value ? bind(index, *value) : bindNull(index);
    }

    // True while a row is available; false when the statement is done. A
    // failed step leaves the statement reset, ready to run again.
    bool step();
    // Steps a statement that returns no rows, then resets it for reuse.
    void run();
    void reset();

    int columnCount() const;
    std::string columnName(int column) const;
    // The column as the module's value: dates stored as ISO text come back as dates.
    Value value(int column) const;
    // The column as stored, read by type.
    bool isNull(int column) const;
    std::int64_t integer(int column) const;
    double real(int column) const;
    std::string text(int column) const;
    std::string blob(int column) const;

    sqlite3_stmt* handle() const { return stmt_; }

private:
    void check(int rc) const;
    bool declaredAsText(int column) const;
    bool lookUpDeclaredAsText(int column) const;

    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    mutable std::vector<signed char> textColumns_;  // per column: -1 not looked up yet
};

// A savepoint on the connection: what runs after it is undone when this
// goes out of scope unless release() kept it first.
class Savepoint {
public:
    explicit Savepoint(sqlite3* db);
    ~Savepoint();
    Savepoint(const Savepoint&) = delete;
    Savepoint& operator=(const Savepoint&) = delete;
    void release();

private:
    sqlite3* db_;
    bool released_ = false;
};

// Throws the connection's last error: QueryCancelled when the session's
// cancel check interrupted it, a DatabaseError with the engine's text otherwise.
[[noreturn]] void fail(sqlite3* db);

}  // namespace platform::db::sqlite
