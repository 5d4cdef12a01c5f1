#pragma once
#include "platform/db/value.h"

#include <sqlite3.h>
#include <string>
#include <vector>

namespace platform::db::sqlite {

// Owns one prepared statement; finalised when it goes out of scope.
class Statement {
public:
    // Prepares the first statement of text; rest receives what follows it.
    Statement(sqlite3* db, std::string_view text, std::string_view* rest = nullptr);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool empty() const { return stmt_ == nullptr; }  // the text held only blanks or comments
    void bind(const std::vector<Value>& values);     // values[N-1] goes to "?N"
    bool step();                                     // true while a row is there
    int columnCount() const;
    std::string columnName(int column) const;
    Value value(int column) const;

private:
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

[[noreturn]] void fail(sqlite3* db);

}  // namespace platform::db::sqlite
