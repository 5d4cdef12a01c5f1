#pragma once
#include <libpq-fe.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::db::postgres {

// One result of libpq, cleared when it goes out of scope.
struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

// Parameters of one statement in libpq's form: texts (or binary for
// bytea) with their types; a null pointer is SQL NULL.
struct BoundParameters {
    std::vector<std::string> storage;
    std::vector<const char*> values;
    std::vector<int> lengths;
    std::vector<int> formats;
    std::vector<unsigned> types;
};

// A libpq connection, closed when it goes out of scope. Every failure
// becomes a DatabaseError carrying the server's message and SQLSTATE.
class PgConnection {
public:
    // server: a URI ("postgresql://...") or a "key=value ..." connection
    // string; user and password, when not empty, replace those it names.
    // With readOnly only a server that accepts no writes is taken (libpq's
    // target_session_attrs "read-only", unless the address asks for a
    // standby); the caller says what failed when none answers.
    PgConnection(const std::string& server, const std::string& user, const std::string& password,
                 bool readOnly = false);
    ~PgConnection();
    PgConnection(const PgConnection&) = delete;
    PgConnection& operator=(const PgConnection&) = delete;

    PGconn* handle() const { return conn_; }
    // Runs one statement; throws unless it succeeded.
    Result run(const std::string& sql, const BoundParameters* parameters = nullptr);
    // The same, asking cancelRequested now and then while the server works;
    // once it says true the server is asked to cancel the statement, which
    // then fails with QueryCancelled (a statement that finished first
    // returns as usual).
    Result run(const std::string& sql, const BoundParameters* parameters, const std::function<bool()>& cancelRequested);
    bool inTransaction() const { return PQtransactionStatus(conn_) != PQTRANS_IDLE; }

    // Sends one statement without waiting for it; its results come through
    // nextResult. Throws when it cannot be sent.
    void send(const std::string& sql, const BoundParameters& parameters);
    // The sent statement's next result once it is in, null after the last.
    // While the server works cancelRequested is asked (unless it is empty or
    // cancelSent is already true); once it says true the server is asked to
    // cancel the statement and cancelSent becomes true.
    Result nextResult(const std::function<bool()>& cancelRequested, bool& cancelSent);
    // Asks the server to stop the running statement; if the request cannot
    // be sent the statement simply runs to its end.
    void sendCancel();

private:
    // Waits until the server's next result is in, asking cancelRequested.
    void awaitResult(const std::function<bool()>& cancelRequested, bool& cancelSent);

    PGconn* conn_ = nullptr;
};

// Throws the DatabaseError for a failed result (or a connection failure
// when result is null).
[[noreturn]] void fail(PGconn* conn, const PGresult* result);

}  // namespace platform::db::postgres
