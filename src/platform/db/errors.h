#pragma once
#include <stdexcept>
#include <string>

namespace platform::db {

// Any failure reported by the database or by the database layer. The
// message is meant for a person: it says what failed and, where it can, why.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~DatabaseError() override;  // defined in the library: one type identity for host and module
};

}  // namespace platform::db
