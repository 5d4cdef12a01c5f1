#pragma once
#include <exception>

namespace platform {

// Ends the current action without any message. Handlers that have already
// shown their own message end with it; the error dialog never sees it.
class Abort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

[[noreturn]] inline void abort() { throw Abort(); }

}  // namespace platform
