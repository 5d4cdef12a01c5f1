#include "platform/db/handle_registry.h"

#include "platform/db/errors.h"

#include <map>
#include <random>

namespace platform::db {

struct HandleRegistry::Impl {
    struct Entry {
        std::weak_ptr<Session> session;
        std::string platformSession;
    };
    std::map<std::uintptr_t, Entry> entries;
    std::mt19937_64 numbers{std::random_device{}()};
};

HandleRegistry::HandleRegistry() : impl_(std::make_unique<Impl>()) {}
HandleRegistry::~HandleRegistry() = default;

HandleRegistry& HandleRegistry::instance() {
    static HandleRegistry registry;
    return registry;
}

std::uintptr_t HandleRegistry::add(std::shared_ptr<Session> session, std::string platformSession) {
    std::uintptr_t handle = 0;
    do {
        handle = std::uintptr_t(impl_->numbers() & 0x7fffffffffffULL);
    } while (handle == 0 || impl_->entries.count(handle));
    impl_->entries[handle] = {session, std::move(platformSession)};
    return handle;
}

void HandleRegistry::remove(std::uintptr_t handle) { impl_->entries.erase(handle); }

std::shared_ptr<Session> HandleRegistry::find(std::uintptr_t handle, const std::string& platformSession) const {
    auto it = impl_->entries.find(handle);
    if (it == impl_->entries.end())
        throw DatabaseError("Invalid database handle " + std::to_string(handle) +
                            ": no open connection has this handle");
    if (it->second.platformSession != platformSession)
        throw DatabaseError("Database handle owned by a different session");
    auto session = it->second.session.lock();
    if (!session) throw DatabaseError("Database handle " + std::to_string(handle) + " belongs to a closed connection");
    return session;
}

}  // namespace platform::db
