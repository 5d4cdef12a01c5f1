/*
 * Picks the database engine from the SERVER NAME parameter and lets its driver open the session.
 * It also holds the answer of engines that offer no read-only servers.
 */
#include "platform/db/session_factory.h"

#include "platform/core/message_language.h"
#include "platform/db/address_secrets.h"
#include "platform/db/driver.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"

namespace platform::db {

namespace {
constexpr Message kNoServerName{"Nenhum banco de dados informado (SERVER NAME está vazio)",
                                "No se informó ninguna base de datos (SERVER NAME está vacío)",
                                "No database given (SERVER NAME is empty)"};
constexpr Message kNoEngineForAddress{
    "'%1' não é uma pasta de banco de dados embutido nem um endereço de servidor PostgreSQL "
    "(postgresql://usuario@servidor/banco ou host=... dbname=...)",
    "'%1' no es una carpeta de base de datos embebida ni una dirección de servidor PostgreSQL "
    "(postgresql://usuario@servidor/base o host=... dbname=...)",
    "'%1' is not an embedded database folder nor a PostgreSQL server address "
    "(postgresql://user@host/database or host=... dbname=...)"};
constexpr Message kNoReadOnlyServers{
    "Este mecanismo de banco de dados não tem servidores somente leitura para abrir uma sessão",
    "Este motor de base de datos no tiene servidores de solo lectura para abrir una sesión",
    "This database engine has no read-only servers to open a session on"};
}  // namespace

std::shared_ptr<Session> openSession(const ParameterList& params) {
    // A missing SERVER NAME and an empty one end in the same error, before any driver is asked.
    const std::string server = params.value("SERVER NAME").value_or("");
    if (server.empty()) throw DatabaseError(say(kNoServerName));
    // The driver receives the whole parameter list, not just the address that selected it.
    if (const Driver* driver = driverFor(server)) return driver->open(params);
    // The address enters the message through shownAddress, not as it was given.
    throw DatabaseError(say(kNoEngineForAddress, {shownAddress(server)}));
}

// The base version, which ignores its arguments and throws; an engine with read-only servers
// overrides it.
std::shared_ptr<Session> Session::openReader(const std::string&, const std::string&, const std::string&) {
    throw DatabaseError(say(kNoReadOnlyServers), "0A000");
}

}  // namespace platform::db
