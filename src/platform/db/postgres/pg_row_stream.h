#pragma once
#include "platform/db/postgres/pg_connection.h"
#include "platform/db/postgres/pg_kept_rows.h"
#include "platform/db/value.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::db::postgres {

// What a statement whose rows are read to the end runs with, set with SET
// LOCAL in the transaction that runs it so that no other statement of the
// session (or, behind a pooler, of another client) sees them:
// - room for its sorts and hashes in memory (they spill to disk at the
//   default 4 MB);
// - no JIT compilation, which costs a report's statement more than it saves;
// - helper processes for its scans and joins whatever the size of the
//   tables, priced for a reader that takes every row they send: the default
//   costs price handing rows over as if only a few were wanted, so a year of
//   R203 on a million lots ran serially, in 1.5 times the time of its
//   parallel plan. How many helpers a statement may have is still the
//   server's (max_parallel_workers_per_gather).
inline constexpr const char* kStreamedStatementSettings =
    "SET LOCAL work_mem = '64MB'; SET LOCAL jit = off; SET LOCAL parallel_setup_cost = 100; "
    "SET LOCAL parallel_tuple_cost = 0.01; SET LOCAL min_parallel_table_scan_size = 0; "
    "SET LOCAL min_parallel_index_scan_size = 0";

// The rows of one plain statement as the server sends them, one at a time
// (libpq's single-row mode): the client holds one row however many the
// statement returns, and the server may plan the statement in parallel,
// which it never does for a cursor's.
//
// While rows are on the way the connection can run nothing else:
// bufferRest() reads them first and keeps them (KeptRows: a long rest in a
// temporary file, so memory stays flat), so another statement can run
// between two reads. An error of the statement, found while keeping the
// rows, comes out of next() after the rows before it.
//
// finished is called once, when the server has sent everything it will
// send for the statement (its last row, its error, or the end of a stop
// asked for); the connection is free again from then on. Not thread-safe.
class RowStream {
public:
    using Check = std::function<bool()>;
    // Sends the statement and waits for its first row (or its end).
    // cancelRequested is read on every wait and every kCheckRows rows: true
    // stops the statement, which then fails with QueryCancelled.
    RowStream(PgConnection& connection, const std::string& sql, const BoundParameters& parameters,
              const Check& cancelRequested, std::function<void()> finished);
    // Stops a statement whose rows are still on the way and drops them.
    ~RowStream();
    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;

    // Rows between two reads of the cancel check.
    static constexpr long kCheckRows = 1000;

    // Moves to the next row; false after the last.
    bool next();
    // True while the server still sends rows: the connection is busy.
    bool pending() const { return pending_; }
    // Reads every row still on the way and keeps it for next().
    void bufferRest();

    int columnCount() const { return int(names_.size()); }
    const std::string& columnName(int column) const { return names_.at(std::size_t(column)); }
    Value value(int column) const;

private:
    using Row = std::vector<Value>;
    // The next result of the statement: a row, or null at its end. Throws
    // its error once the server has sent everything.
    Result receive(const Check& cancelRequested);
    // Reads what the server still sends for the statement, then finishes.
    void drain();
    void finish() noexcept;
    // Asks the server to stop and reads what it still sends.
    void stop() noexcept;

    PgConnection& connection_;
    const Check& cancelRequested_;
    std::function<void()> finished_;
    bool pending_ = true;
    bool cancelSent_ = false;
    long rowsRead_ = 0;
    std::vector<std::string> names_;
    std::vector<Oid> types_;
    Result ahead_;    // the first row, read before the first next()
    Result current_;  // the current row as it came, while streaming
    bool buffering_ = false;
    std::unique_ptr<KeptRows> kept_;
    Row currentBuffered_;
    std::exception_ptr failure_;  // the statement's error found while keeping the rows
};

}  // namespace platform::db::postgres
