#include "platform/db/connection.h"

#include "platform/core/message_language.h"
#include "platform/db/alias_registry.h"
#include "platform/db/errors.h"
#include "platform/db/handle_registry.h"
#include "platform/db/query.h"
#include "platform/db/session_factory.h"

namespace platform::db {

namespace {
constexpr Message kUnknownAlias{"Alias de banco de dados desconhecido: '%1'",
                                "Alias de base de datos desconocido: '%1'", "Unknown database alias '%1'"};
constexpr Message kAttachWhileConnected{"Não é possível associar o banco de dados '%1' enquanto ele está conectado",
                                        "No se puede asociar la base de datos '%1' mientras está conectada",
                                        "Cannot attach database '%1' while it is connected"};
constexpr Message kAlreadyConnected{"O banco de dados '%1' já está conectado",
                                    "La base de datos '%1' ya está conectada", "Database '%1' is already connected"};
constexpr Message kClosedByOwner{
    "A conexão do banco de dados '%1' foi fechada por quem a abriu; conecte-se novamente e tente outra vez",
    "La conexión de la base de datos '%1' fue cerrada por quien la abrió; vuelva a conectarse e inténtelo de nuevo",
    "The connection of database '%1' was closed by its owner; reconnect and try again"};
constexpr Message kParametersWhileConnected{
    "Os parâmetros do banco de dados '%1' só podem ser alterados enquanto ele não está conectado",
    "Los parámetros de la base de datos '%1' solo se pueden cambiar mientras no está conectada",
    "The parameters of database '%1' can only be changed while it is not connected"};
}  // namespace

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
    throw DatabaseError(say(kUnknownAlias, {alias}));
}

Connection::State Connection::state() const {
    if (own_) return State::Own;
    if (isAttached_) return State::Attached;
    return State::Closed;
}

void Connection::attach(std::uintptr_t handle) {
    if (state() != State::Closed) throw DatabaseError(say(kAttachWhileConnected, {databaseName_}));
    attached_ = HandleRegistry::instance().find(handle, platformSession_);
    isAttached_ = true;
}

void Connection::openOwn() {
    if (state() != State::Closed) throw DatabaseError(say(kAlreadyConnected, {databaseName_}));
    own_ = sessionOpener_ ? sessionOpener_(*this) : openSession(params_);
    ownHandle_ = HandleRegistry::instance().add(own_, platformSession_);
    if (afterConnect_) afterConnect_(*this);
}

void Connection::close() {
    closeDatasets();
    const bool wasConnected = state() != State::Closed;
    if (own_) {
        HandleRegistry::instance().remove(ownHandle_);
        ownHandle_ = 0;
        own_.reset();
    }
    attached_.reset();
    isAttached_ = false;
    if (wasConnected && afterDisconnect_) afterDisconnect_();
}

Session& Connection::session() {
    if (own_) return *own_;
    if (isAttached_) {
        if (auto s = attached_.lock()) return *s;
        throw DatabaseError(say(kClosedByOwner, {databaseName_}));
    }
    openOwn();
    return *own_;
}

void Connection::setParams(ParameterList params) {
    if (state() != State::Closed) throw DatabaseError(say(kParametersWhileConnected, {databaseName_}));
    params_ = std::move(params);
}

void Connection::closeDatasets() {
    const auto queries = openQueries_;  // closing unregisters
    for (Query* q : queries) q->close();
}

}  // namespace platform::db
