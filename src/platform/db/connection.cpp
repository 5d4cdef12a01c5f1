#include "platform/db/connection.h"

#include "platform/db/alias_registry.h"
#include "platform/db/errors.h"
#include "platform/db/handle_registry.h"
#include "platform/db/query.h"
#include "platform/db/session_factory.h"

namespace platform::db {

Connection::Connection(std::string databaseName, std::string platformSession, AliasScope scope)
        : databaseName_(std::move(databaseName)), platformSession_(std::move(platformSession)), scope_(scope) {
    aliases::add(scope_, databaseName_, this);
}

Connection::~Connection() {
    try {
        close();
    } catch (...) {}
    aliases::remove(scope_, databaseName_, this);
}

Connection& Connection::byAlias(std::string_view alias, AliasScope scope) {
    if (Connection* c = aliases::find(scope, alias)) return *c;
    throw DatabaseError("Unknown database alias '" + std::string(alias) + "'");
}

Connection::State Connection::state() const {
    if (own_) return State::Own;
    if (isAttached_) return State::Attached;
    return State::Closed;
}

void Connection::attach(std::uintptr_t handle) {
    if (state() != State::Closed)
        throw DatabaseError("Cannot attach database '" + databaseName_ + "' while it is connected");
    attached_ = HandleRegistry::instance().find(handle, platformSession_);
    isAttached_ = true;
}

void Connection::openOwn() {
    if (state() != State::Closed) throw DatabaseError("Database '" + databaseName_ + "' is already connected");
    own_ = openSession(params_);
    ownHandle_ = HandleRegistry::instance().add(own_, platformSession_);
    if (afterConnect_) afterConnect_(*this);
}

void Connection::close() {
    closeDatasets();
    if (own_) {
        HandleRegistry::instance().remove(ownHandle_);
        ownHandle_ = 0;
        own_.reset();
    }
    attached_.reset();
    isAttached_ = false;
}

Session& Connection::session() {
    if (own_) return *own_;
    if (isAttached_) {
        if (auto s = attached_.lock()) return *s;
        throw DatabaseError("The connection of database '" + databaseName_ +
                            "' was closed by its owner; reconnect and try again");
    }
    openOwn();
    return *own_;
}

void Connection::setParams(ParameterList params) {
    if (state() != State::Closed)
        throw DatabaseError("The parameters of database '" + databaseName_ +
                            "' can only be changed while it is not connected");
    params_ = std::move(params);
}

void Connection::closeDatasets() {
    const auto queries = openQueries_;  // closing unregisters
    for (Query* q : queries) q->close();
}

}  // namespace platform::db
