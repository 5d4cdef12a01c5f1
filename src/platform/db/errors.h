#pragma once
#include <stdexcept>
#include <string>

namespace platform::db {

// Any failure reported by the database or by the database layer. The
// message is meant for a person: it says what failed and, where it can, why.
// An error the database server reported also carries the server's code for
// it (a PostgreSQL SQLSTATE such as "42501"); empty otherwise.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    DatabaseError(const std::string& message, std::string code) : std::runtime_error(message), code_(std::move(code)) {}
    ~DatabaseError() override;  // defined in the library: one type identity for host and module

    const std::string& code() const { return code_; }

private:
    std::string code_;
};

// A statement stopped because its caller asked it to (a person cancelled
// the work it was part of). Nothing to report to anybody.
class QueryCancelled : public DatabaseError {
public:
    QueryCancelled();  // "The query was cancelled" in the module's language, code 57014
    ~QueryCancelled() override;
};

}  // namespace platform::db
