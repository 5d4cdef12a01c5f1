/*
 * Maps random numbers to open sessions and checks each use against the platform session that
 * registered the number. The table holds weak references, so it never keeps a connection open;
 * find turns one into a shared pointer that keeps the session alive while the caller holds it.
 */
#include "platform/db/handle_registry.h"

#include "platform/core/message_language.h"
#include "platform/db/errors.h"

#include <map>
#include <random>

namespace platform::db {

namespace {
constexpr Message kUnknownHandle{
    "Identificador de banco de dados %1 inválido: nenhuma conexão aberta tem este identificador",
    "Identificador de base de datos %1 no válido: ninguna conexión abierta tiene este identificador",
    "Invalid database handle %1: no open connection has this handle"};
constexpr Message kClosedHandle{"O identificador de banco de dados %1 pertence a uma conexão fechada",
                                "El identificador de base de datos %1 pertenece a una conexión cerrada",
                                "Database handle %1 belongs to a closed connection"};
}  // namespace

struct HandleRegistry::Impl {
    struct Entry {
        // An entry may outlive its session, and that is how find can tell a closed connection from
        // an unknown number.
        std::weak_ptr<Session> session;
        std::string platformSession;
    };
    std::map<std::uintptr_t, Entry> entries;
    std::mt19937_64 numbers{std::random_device{}()};
};

HandleRegistry::HandleRegistry() : impl_(std::make_unique<Impl>()) {}
// Defined here, where Impl is complete, because unique_ptr needs the full type to delete it.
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

// Removing a number that is not in the table does nothing.
void HandleRegistry::remove(std::uintptr_t handle) { impl_->entries.erase(handle); }

std::shared_ptr<Session> HandleRegistry::find(std::uintptr_t handle, const std::string& platformSession) const {
    auto it = impl_->entries.find(handle);
    if (it == impl_->entries.end()) throw DatabaseError(say(kUnknownHandle, {std::to_string(handle)}));
    // The platform's own words in every language: hosts and the database's
    // message translations know them as they stand.
    if (it->second.platformSession != platformSession)
        throw DatabaseError("Database handle owned by a different session");
    // Locking and testing in one step means the session cannot vanish between the check and the
    // return.
    auto session = it->second.session.lock();
    if (!session) throw DatabaseError(say(kClosedHandle, {std::to_string(handle)}));
    return session;
}

}  // namespace platform::db
