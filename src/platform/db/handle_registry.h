#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace platform::db {

class Session;

// Process-wide table of the open database sessions a host may hand to the
// module by number. A handle is an opaque number, never an address: an
// unknown or stale number is refused with a clear error instead of a crash.
class HandleRegistry {
public:
    static HandleRegistry& instance();

    std::uintptr_t add(std::shared_ptr<Session> session, std::string platformSession);
    void remove(std::uintptr_t handle);
    // The session behind handle, for a caller of platformSession.
    // Throws DatabaseError when the handle is unknown, was closed, or belongs
    // to another platform session.
    std::shared_ptr<Session> find(std::uintptr_t handle, const std::string& platformSession) const;

private:
    HandleRegistry();
    ~HandleRegistry();
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::db
