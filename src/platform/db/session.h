#pragma once
#include "platform/db/value.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::db {

// Rows of an open statement, read forward.
class Cursor {
public:
    virtual ~Cursor() = default;
    // Moves to the next row; false when there is none.
    virtual bool step() = 0;
    virtual int columnCount() const = 0;
    virtual std::string columnName(int column) const = 0;
    virtual Value value(int column) const = 0;
};

// One open session with a database engine: what a connection handle stands
// for. The texts it takes have already had their parameters replaced by
// "?N" placeholders; values[N-1] is the value of "?N".
class Session {
public:
    virtual ~Session() = default;
    virtual std::unique_ptr<Cursor> open(const std::string& sql, const std::vector<Value>& values) = 0;
    virtual void execute(const std::string& sql, const std::vector<Value>& values) = 0;

    // Asked now and then while the engine computes rows for an open
    // statement; true stops the statement, which then fails with
    // QueryCancelled. Empty: nothing is asked.
    using CancelCheck = std::function<bool()>;
    virtual void setCancelCheck(CancelCheck check) = 0;
};

}  // namespace platform::db
