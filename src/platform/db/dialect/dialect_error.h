#pragma once
#include <stdexcept>
#include <string>

namespace platform::db::dialect {

// An SQL text uses the Oracle dialect in a way the adapter cannot carry over
// to the embedded engine. The message names the construct and how to write it.
class DialectError : public std::runtime_error {
public:
    explicit DialectError(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace platform::db::dialect
