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
// for. The texts it takes are written in the server's Oracle dialect and
// have already had their parameters replaced by "?N" placeholders;
// values[N-1] is the value of "?N". Every engine gives a text the meaning
// the Oracle server gives it.
//
// Errors. Every failure is a DatabaseError whose message a person can act
// on: the engine's own text where the engine refused the statement (with
// its code, e.g. a PostgreSQL SQLSTATE, in code() where it has one), the
// translator's reason for a text no engine rule carries over, the reason
// the connection was lost. A stop asked for by the cancel check is
// QueryCancelled. After an error the session stays usable, apart from a
// lost connection.
//
// Atomicity. Each call of execute() is one unit, as a statement is on the
// server: when it fails, nothing it changed remains, and what the session
// did before it stays as it was. That holds for a block too
// ("BEGIN stmt; stmt; END;"), whose statements run one after the other: a
// failing statement takes back the block's earlier ones. The session works
// in autocommit, as the module's connections are configured: other sessions
// see a change once the call returns or, while a cursor of this session is
// still open, once the last open cursor closes.
class Session {
public:
    virtual ~Session() = default;
    // One statement that returns rows. Its rows are read through the
    // cursor, forward, while the session lives.
    virtual std::unique_ptr<Cursor> open(const std::string& sql, const std::vector<Value>& values) = 0;
    // A statement or block that returns no rows (rows it would return are
    // read and dropped).
    virtual void execute(const std::string& sql, const std::vector<Value>& values) = 0;

    // Asked now and then while the engine computes rows for an open
    // statement; true stops the statement, which then fails with
    // QueryCancelled. Empty: nothing is asked.
    using CancelCheck = std::function<bool()>;
    virtual void setCancelCheck(CancelCheck check) = 0;

    // A session that only reads, for the same person, on another server of
    // the same database that accepts no writes (a hot standby a site keeps
    // its reports on), as the password-protected role: that server checks
    // the role's password, and the person and the settings this session set
    // for itself (current company, date format) go on there. This session's
    // private rows do not. Throws DatabaseError with code "08001" when no
    // read-only server answers at server, and with code "0A000" on an engine
    // that has no such servers.
    virtual std::shared_ptr<Session> openReader(const std::string& server, const std::string& role,
                                                const std::string& rolePassword);
};

}  // namespace platform::db
