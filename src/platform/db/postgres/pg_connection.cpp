#include "platform/db/postgres/pg_connection.h"

#include "platform/db/address_secrets.h"
#include "platform/db/errors.h"
#include "platform/db/messages.h"

#include <poll.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::db::postgres {
namespace {

constexpr Message kCannotConnect{"Não é possível conectar ao servidor de banco de dados: %1",
                                 "No se puede conectar al servidor de base de datos: %1",
                                 "Cannot connect to the database server: %1"};
constexpr Message kStandbyUnreachable{
    "O servidor de leitura dos relatórios (réplica somente leitura) não está acessível ou não é somente leitura; "
    "verifique o endereço configurado ou use o servidor principal. Detalhe: %1",
    "El servidor de lectura de los informes (réplica de solo lectura) no está accesible o no es de solo lectura; "
    "verifique la dirección configurada o use el servidor principal. Detalle: %1",
    "The reports' read server (read-only replica) cannot be reached or is not read-only; check the configured "
    "address or use the primary server. Detail: %1"};
constexpr Message kCannotWait{"Não é possível aguardar o servidor de banco de dados: %1",
                              "No se puede esperar al servidor de base de datos: %1",
                              "Cannot wait for the database server: %1"};

// How long a wait for the server lasts before the cancel check is asked again.
constexpr int kWaitMilliseconds = 50;

bool failed(const PGresult* result) {
    const ExecStatusType status = PQresultStatus(result);
    return status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK;
}

// A check that fails counts as a request to cancel: the statement must
// still be waited for, or the connection would be left busy.
bool asks(const std::function<bool()>& cancelRequested) {
    try {
        return cancelRequested();
    } catch (...) {
        return true;
    }
}

std::string trimmedMessage(const char* text) {
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

// The kind of server the address (or PGTARGETSESSIONATTRS) asks for.
std::string targetSessionAttributes(const std::string& server) {
    std::string attributes;
    if (const char* fromEnvironment = std::getenv("PGTARGETSESSIONATTRS")) attributes = fromEnvironment;
    std::unique_ptr<PQconninfoOption, void (*)(PQconninfoOption*)> options(PQconninfoParse(server.c_str(), nullptr),
                                                                           PQconninfoFree);
    for (const PQconninfoOption* o = options.get(); o && o->keyword; ++o)
        if (std::strcmp(o->keyword, "target_session_attrs") == 0 && o->val) attributes = o->val;
    return attributes;
}

// Whether the address asks for a read-only server: a hot standby the site
// keeps its reports on.
bool asksForStandby(const std::string& attributes) {
    return attributes == "standby" || attributes == "read-only" || attributes == "prefer-standby";
}

}  // namespace

void fail(PGconn* conn, const PGresult* result) {
    // A text of only blanks and comments: the server has no error text for it.
    if (result && PQresultStatus(result) == PGRES_EMPTY_QUERY) throw DatabaseError(say(kNoSqlStatement));
    if (result) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        std::string message = primary ? primary : trimmedMessage(PQresultErrorMessage(result));
        if (message.empty()) message = trimmedMessage(PQerrorMessage(conn));
        // The code also stands in the text, where the database's own
        // translation of error texts into messages finds it.
        if (state && *state) message += std::string(" (SQLSTATE ") + state + ")";
        throw DatabaseError(message, state ? state : "");
    }
    // Lost connection or out of memory: libpq has no SQLSTATE for it.
    throw DatabaseError(trimmedMessage(PQerrorMessage(conn)), "08006");
}

PgConnection::PgConnection(const std::string& server, const std::string& user, const std::string& password,
                           bool readOnly) {
    // dbname is expanded as a URI or connection string; the entries after
    // it replace what it says. The application's name is the address's or
    // PGAPPNAME's when either gives one.
    std::vector<const char*> keys{"dbname", "client_encoding", "fallback_application_name"};
    std::vector<const char*> values{server.c_str(), "UTF8", "relatorios"};
    if (!user.empty()) keys.push_back("user"), values.push_back(user.c_str());
    if (!password.empty()) keys.push_back("password"), values.push_back(password.c_str());
    const std::string attributes = targetSessionAttributes(server);
    // A standby is read-only too; anything laxer (a primary allowed) is not.
    const bool forceReadOnly = readOnly && attributes != "standby" && attributes != "read-only";
    if (forceReadOnly) keys.push_back("target_session_attrs"), values.push_back("read-only");
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn_) throw DatabaseError(say(kCannotConnect, {say(kOutOfMemory)}), "08001");
    if (PQstatus(conn_) != CONNECTION_OK) {
        // libpq may quote a part of a malformed address, a password among them.
        const std::string message = withoutAddressSecrets(trimmedMessage(PQerrorMessage(conn_)), server);
        PQfinish(conn_);
        conn_ = nullptr;
        // A refused password and an unknown user look alike to the server's
        // client, as they should to a person.
        if (message.find("password authentication failed") != std::string::npos ||
            (message.find("does not exist") != std::string::npos && message.find("role") != std::string::npos))
            throw DatabaseError("ORA-01017: invalid username/password; logon denied", "28P01");
        if (asksForStandby(attributes) && !readOnly) throw DatabaseError(say(kStandbyUnreachable, {message}), "08001");
        throw DatabaseError(say(kCannotConnect, {message}), "08001");
    }
}

PgConnection::~PgConnection() { PQfinish(conn_); }

Result PgConnection::run(const std::string& sql, const BoundParameters* p) {
    Result result(p ? PQexecParams(conn_, sql.c_str(), int(p->values.size()), p->types.data(), p->values.data(),
                                   p->lengths.data(), p->formats.data(), 0)
                    : PQexec(conn_, sql.c_str()));
    if (!result || failed(result.get())) fail(conn_, result.get());
    return result;
}

}  // namespace platform::db::postgres

namespace platform::db::postgres {

Result PgConnection::run(const std::string& sql, const BoundParameters* p,
                         const std::function<bool()>& cancelRequested) {
    if (!cancelRequested) return run(sql, p);
    const int sent = p ? PQsendQueryParams(conn_, sql.c_str(), int(p->values.size()), p->types.data(), p->values.data(),
                                           p->lengths.data(), p->formats.data(), 0)
                       : PQsendQuery(conn_, sql.c_str());
    if (!sent) fail(conn_, nullptr);
    // As PQexec: the last result counts, unless an earlier one failed.
    bool cancelSent = false;
    Result result;
    for (;;) {
        awaitResult(cancelRequested, cancelSent);
        Result next(PQgetResult(conn_));
        if (!next) break;
        if (!result || !failed(result.get())) result = std::move(next);
    }
    if (!result) fail(conn_, nullptr);
    if (failed(result.get())) {
        const char* state = PQresultErrorField(result.get(), PG_DIAG_SQLSTATE);
        if (cancelSent && state && std::strcmp(state, "57014") == 0) throw QueryCancelled();
        fail(conn_, result.get());
    }
    return result;
}

void PgConnection::send(const std::string& sql, const BoundParameters& p) {
    if (!PQsendQueryParams(conn_, sql.c_str(), int(p.values.size()), p.types.data(), p.values.data(), p.lengths.data(),
                           p.formats.data(), 0))
        fail(conn_, nullptr);
}

Result PgConnection::nextResult(const std::function<bool()>& cancelRequested, bool& cancelSent) {
    awaitResult(cancelRequested, cancelSent);
    return Result(PQgetResult(conn_));
}

void PgConnection::awaitResult(const std::function<bool()>& cancelRequested, bool& cancelSent) {
    while (PQisBusy(conn_)) {
        if (!cancelSent && cancelRequested && asks(cancelRequested)) {
            sendCancel();
            cancelSent = true;
        }
        pollfd socket{PQsocket(conn_), POLLIN, 0};
        if (poll(&socket, 1, kWaitMilliseconds) < 0 && errno != EINTR)
            throw DatabaseError(say(kCannotWait, {std::strerror(errno)}), "08006");
        if (!PQconsumeInput(conn_)) fail(conn_, nullptr);
    }
}

void PgConnection::sendCancel() {
    // The request travels on a connection of its own.
    std::unique_ptr<PGcancel, void (*)(PGcancel*)> cancel(PQgetCancel(conn_), PQfreeCancel);
    char error[256];
    if (cancel) PQcancel(cancel.get(), error, int(sizeof error));
}

}  // namespace platform::db::postgres
