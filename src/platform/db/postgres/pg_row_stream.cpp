/*
 * Sends one statement and hands out its rows through next() and value(), either straight from the
 * connection or from KeptRows once bufferRest() has run. The constructor reads one result ahead,
 * and receive() turns each result into a row, an end or an exception. buffering_ selects the
 * source that next() and value() use; pending_ stays true until finish() runs, which frees the
 * connection for other statements.
 */
#include "platform/db/postgres/pg_row_stream.h"

#include "platform/core/message_language.h"
#include "platform/db/errors.h"
#include "platform/db/postgres/pg_values.h"

#include <cstring>
#include <utility>

namespace platform::db::postgres {
namespace {

constexpr Message kNoSingleRowMode{"O cliente do banco de dados não consegue ler as linhas do comando uma a uma",
                                   "El cliente de la base de datos no puede leer las filas de la sentencia una a una",
                                   "The database client cannot read the statement's rows one at a time"};
constexpr Message kNoSuchColumn{"A linha atual não tem a coluna %1", "La fila actual no tiene la columna %1",
                                "No such column of the current row: %1"};

std::vector<Value> rowOf(const PGresult* result) {
    std::vector<Value> row;
    row.reserve(std::size_t(PQnfields(result)));
    for (int c = 0; c < PQnfields(result); ++c) row.push_back(fieldValue(result, 0, c));
    return row;
}

}  // namespace

// cancelRequested is kept by reference, so it must outlive the stream. finished may run before
// this constructor returns, when the statement fails or has no rows.
RowStream::RowStream(PgConnection& connection, const std::string& sql, const BoundParameters& parameters,
                     const Check& cancelRequested, std::function<void()> finished)
        : connection_(connection), cancelRequested_(cancelRequested), finished_(std::move(finished)) {
    connection_.send(sql, parameters);
    // libpq accepts this mode only right after the send, before any result is fetched.
    if (!PQsetSingleRowMode(connection_.handle())) {
        stop();
        throw DatabaseError(say(kNoSingleRowMode));
    }
    ahead_ = receive(cancelRequested_);
}

RowStream::~RowStream() { stop(); }

bool RowStream::next() {
    // With kCheckRows at 1000, the check is asked on the 1001st call, then on the 2001st.
    if (rowsRead_ > 0 && rowsRead_ % kCheckRows == 0 && cancelRequested_ && cancelRequested_()) {
        stop();
        buffering_ = true;  // nothing more to read
        kept_.reset();
        failure_ = nullptr;
        throw QueryCancelled();
    }
    if (buffering_) {
        if (!kept_ || !kept_->next(currentBuffered_)) {
            // The exchange clears the error as it is thrown, so a further call returns false.
            if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
            return false;
        }
    } else {
        current_ = ahead_ ? std::move(ahead_) : pending_ ? receive(cancelRequested_) : Result();
        if (!current_) return false;
    }
    ++rowsRead_;
    return true;
}

void RowStream::bufferRest() {
    if (!pending_) return;
    buffering_ = true;
    // The current row is copied out first, so value() still answers for it after current_ is
    // released.
    if (current_) currentBuffered_ = rowOf(current_.get());
    current_.reset();
    kept_ = std::make_unique<KeptRows>(types_);
    // Read to the end whatever the check of the statement that needs the
    // connection says: stopping this one is not that statement's to ask.
    static const Check none;
    try {
        if (ahead_) kept_->add(ahead_.get());
        ahead_.reset();
        while (const Result row = receive(none)) kept_->add(row.get());
    } catch (...) {
        failure_ = std::current_exception();
        stop();
    }
}

Value RowStream::value(int column) const {
    if (buffering_) return currentBuffered_.at(std::size_t(column));
    if (!current_ || column < 0 || column >= PQnfields(current_.get()))
        throw DatabaseError(say(kNoSuchColumn, {std::to_string(column)}));
    return fieldValue(current_.get(), 0, column);
}

Result RowStream::receive(const Check& cancelRequested) {
    Result result = connection_.nextResult(cancelRequested, cancelSent_);
    if (!result) {
        finish();
        return result;
    }
    const ExecStatusType status = PQresultStatus(result.get());
    // A statement without rows still brings its columns in the PGRES_TUPLES_OK result, so names
    // and types are known then too.
    if (names_.empty() && (status == PGRES_SINGLE_TUPLE || status == PGRES_TUPLES_OK))
        for (int c = 0; c < PQnfields(result.get()); ++c) {
            names_.emplace_back(PQfname(result.get(), c));
            types_.push_back(PQftype(result.get(), c));
        }
    if (status == PGRES_SINGLE_TUPLE) return result;
    // The statement's end or its error: what follows is the closing null.
    drain();
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) return Result();
    const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
    // 57014 is PostgreSQL's query_canceled, which a statement timeout also raises; without a
    // cancel sent from here it stays an ordinary database error.
    if (cancelSent_ && state && std::strcmp(state, "57014") == 0) throw QueryCancelled();
    fail(connection_.handle(), result.get());
}

void RowStream::drain() {
    // The destructor calls finish() even when nextResult throws, so pending_ never stays true
    // after a drain.
    struct Finish {
        RowStream& stream;
        ~Finish() { stream.finish(); }
    } finish{*this};
    bool noCancel = true;
    while (connection_.nextResult({}, noCancel)) {}
}

void RowStream::finish() noexcept {
    if (!pending_) return;
    // Cleared before the callback, so finished_ cannot be called a second time.
    pending_ = false;
    try {
        if (finished_) finished_();
    } catch (...) {
        // The connection is lost: the next statement says so.
    }
}

void RowStream::stop() noexcept {
    if (!pending_) return;
    connection_.sendCancel();
    cancelSent_ = true;
    try {
        // Results are discarded here, including the error that the cancel itself causes.
        drain();
    } catch (...) {
        // Lost connection: finish() has run.
    }
}

}  // namespace platform::db::postgres
