#include "platform/db/postgres/pg_connection.h"

#include "platform/db/errors.h"

namespace platform::db::postgres {
namespace {

std::string trimmedMessage(const char* text) {
    std::string message = text ? text : "";
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    return message;
}

}  // namespace

void fail(PGconn* conn, const PGresult* result) {
    if (result) {
        const char* state = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY);
        std::string message = primary ? primary : trimmedMessage(PQresultErrorMessage(result));
        if (message.empty()) message = trimmedMessage(PQerrorMessage(conn));
        // The code also stands in the text, where the server's message
        // translation (dorvel.pkg_erro.mensagem_erro) finds it.
        if (state && *state) message += std::string(" (SQLSTATE ") + state + ")";
        throw DatabaseError(message, state ? state : "");
    }
    // Lost connection or out of memory: libpq has no SQLSTATE for it.
    throw DatabaseError(trimmedMessage(PQerrorMessage(conn)), "08006");
}

PgConnection::PgConnection(const std::string& server, const std::string& user, const std::string& password) {
    // dbname is expanded as a URI or connection string; the entries after
    // it replace what it says.
    std::vector<const char*> keys{"dbname", "client_encoding", "application_name"};
    std::vector<const char*> values{server.c_str(), "UTF8", "relatorios"};
    if (!user.empty()) keys.push_back("user"), values.push_back(user.c_str());
    if (!password.empty()) keys.push_back("password"), values.push_back(password.c_str());
    keys.push_back(nullptr);
    values.push_back(nullptr);
    conn_ = PQconnectdbParams(keys.data(), values.data(), 1);
    if (!conn_) throw DatabaseError("Cannot connect to the database server: out of memory", "08001");
    if (PQstatus(conn_) != CONNECTION_OK) {
        const std::string message = trimmedMessage(PQerrorMessage(conn_));
        PQfinish(conn_);
        conn_ = nullptr;
        // A refused password and an unknown user look alike to the server's
        // client, as they should to a person.
        if (message.find("password authentication failed") != std::string::npos ||
            (message.find("does not exist") != std::string::npos && message.find("role") != std::string::npos))
            throw DatabaseError("ORA-01017: invalid username/password; logon denied", "28P01");
        throw DatabaseError("Cannot connect to the database server: " + message, "08001");
    }
}

PgConnection::~PgConnection() { PQfinish(conn_); }

Result PgConnection::run(const std::string& sql, const BoundParameters* p) {
    Result result(p ? PQexecParams(conn_, sql.c_str(), int(p->values.size()), p->types.data(), p->values.data(),
                                   p->lengths.data(), p->formats.data(), 0)
                    : PQexec(conn_, sql.c_str()));
    const ExecStatusType status = result ? PQresultStatus(result.get()) : PGRES_FATAL_ERROR;
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) fail(conn_, result.get());
    return result;
}

}  // namespace platform::db::postgres
