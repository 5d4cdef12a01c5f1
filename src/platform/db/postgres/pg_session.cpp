#include "platform/db/postgres/pg_session.h"

#include "platform/db/column_name.h"
#include "platform/db/errors.h"
#include "platform/db/messages.h"
#include "platform/db/postgres/oracle_runtime.h"
#include "platform/db/postgres/pg_row_stream.h"
#include "platform/db/postgres/pg_values.h"

#include <cctype>

namespace platform::db::postgres {
namespace {

constexpr Message kPoolerRefused{
    "O módulo de relatórios precisa de uma conexão direta com o servidor de banco de dados: este endereço chega a "
    "ele por um concentrador de conexões (pooler), que poderia entregar as configurações, as linhas privadas e a "
    "função da sessão a outros clientes. Informe o endereço do próprio servidor.",
    "El módulo de informes necesita una conexión directa con el servidor de base de datos: esta dirección llega a "
    "él a través de un concentrador de conexiones (pooler), que podría entregar la configuración, las filas "
    "privadas y el rol de la sesión a otros clientes. Indique la dirección del propio servidor.",
    "The report module needs a direct connection to the database server: this address reaches it through a "
    "connection pooler, which could hand the session's settings, private rows and role to other clients. Give the "
    "server's own address."};
constexpr Message kParameterNotBound{"O comando usa o parâmetro %1, mas só %2 foram informados",
                                     "La sentencia usa el parámetro %1, pero solo se informaron %2",
                                     "The statement uses parameter %1 but only %2 were bound"};
constexpr Message kNoRoleRoutine{
    "SET ROLE ... IDENTIFIED BY precisa da rotina de funções do banco de dados, e nenhuma está configurada",
    "SET ROLE ... IDENTIFIED BY necesita la rutina de roles de la base de datos, y no hay ninguna configurada",
    "SET ROLE ... IDENTIFIED BY needs the database's role routine, and none is configured"};
constexpr Message kRoleInsideTransaction{
    "SET ROLE ... IDENTIFIED BY não pode ser executado dentro de uma transação nem enquanto linhas são lidas",
    "SET ROLE ... IDENTIFIED BY no se puede ejecutar dentro de una transacción ni mientras se leen filas",
    "SET ROLE ... IDENTIFIED BY cannot run inside a transaction or while rows are read"};

class PgCursor : public Cursor {
public:
    PgCursor(std::shared_ptr<PgSession> session, std::unique_ptr<RowStream> rows,
             const std::set<std::string>& quotedNames)
            : session_(std::move(session)), rows_(std::move(rows)) {
        for (int c = 0; c < rows_->columnCount(); ++c)
            names_.push_back(serverColumnName(rows_->columnName(c).c_str(), quotedNames));
    }
    ~PgCursor() override {
        rows_.reset();
        session_->cursorClosed();
    }

    bool step() override { return rows_->next(); }
    int columnCount() const override { return int(names_.size()); }
    std::string columnName(int column) const override { return names_.at(std::size_t(column)); }
    Value value(int column) const override { return rows_->value(column); }

private:
    std::shared_ptr<PgSession> session_;  // keeps the connection open while rows are read
    std::unique_ptr<RowStream> rows_;
    std::vector<std::string> names_;
};

}  // namespace

std::shared_ptr<PgSession> PgSession::open(const std::string& server, const std::string& user,
                                           const std::string& password, const Setup& setup,
                                           const dialect::OracleToPostgres& translator) {
    // User names match without regard to letter case, as unquoted names on
    // the server do: the login roles are kept in lower case.
    std::string login = user;
    for (char& c : login) c = char(std::tolower(static_cast<unsigned char>(c)));
    auto connection = std::make_unique<PgConnection>(server, login, password);
    prepare(*connection, setup, "");
    std::string person = PQuser(connection->handle());
    return std::shared_ptr<PgSession>(
        new PgSession(std::move(connection), server, std::move(person), setup, translator));
}

void PgSession::prepare(PgConnection& connection, const Setup& setup, const std::string& person) {
    // A pooler between the session and the server hands each transaction
    // to whichever server connection is free (in transaction mode), so the
    // session's settings, its private rows and its role's rights would reach
    // other clients. Only on a direct connection is the server's process the
    // one libpq was told of at login.
    const Result process = connection.run("SELECT pg_catalog.pg_backend_pid()");
    if (std::string(PQgetvalue(process.get(), 0, 0)) != std::to_string(PQbackendPID(connection.handle())))
        throw DatabaseError(say(kPoolerRefused), "08004");
    // Date texts read as dd/mm/yyyy, as the server's national-language
    // settings have them; dates travel in ISO form.
    connection.run("SET datestyle = 'ISO, DMY'");
    // The module's reports join ten tables, written as the server's joins
    // become (outer joins as JOIN beside comma lists): let the planner
    // order all of them.
    connection.run("SET join_collapse_limit = 16; SET from_collapse_limit = 16");
    // Rows come through cursors, which PostgreSQL plans for their first
    // tenth; reports and grids read theirs to the end, and the server plans
    // a query for all its rows: so does this session.
    connection.run("SET cursor_tuple_fraction = 1.0");
    // Names resolve through the compatibility runtime's schema (its
    // functions and operators before the built-in ones), then the
    // built-ins: never through a schema a login may create or write in.
    connection.run(std::string("SET search_path = ") + kSessionSearchPath);
    if (!person.empty()) {
        const BoundParameters name = bindValues({Value(person)});
        connection.run(std::string("SELECT pg_catalog.set_config('") + kPersonSetting + "', $1, false)", &name);
    }
    if (!setup.sessionStart.empty()) connection.run(setup.sessionStart);
}

std::unique_ptr<Cursor> PgSession::open(const std::string& sql, const std::vector<Value>& values) {
    const auto& translation = translate(sql);
    if (translation.statements.size() != 1 || translation.statements.front().sql.empty())
        throw DatabaseError(say(kRowsNeedOneStatement));
    const Statement& statement = translation.statements.front();
    const BoundParameters parameters = bindValues(valuesOf(statement, values));
    freeConnection();
    // Inside a transaction the statement runs in a savepoint, so its failure
    // leaves the transaction and the rows read before it as they were.
    const bool inSavepoint = connection_->inTransaction();
    if (inSavepoint) {
        connection_->run("SAVEPOINT relatorios_rows");
    } else {
        // The statement's own settings, for its transaction only.
        connection_->run(std::string("BEGIN; ") + kStreamedStatementSettings);
        cursorTransaction_ = true;
    }
    std::unique_ptr<RowStream> rows;
    try {
        rows = std::make_unique<RowStream>(*connection_, statement.sql, parameters, cancelCheck_,
                                           [this, inSavepoint] { rowsFinished(inSavepoint); });
    } catch (...) {
        endTransactionIfIdle();
        throw;
    }
    if (rows->pending()) pendingRows_ = rows.get();
    ++openCursors_;
    return std::make_unique<PgCursor>(shared_from_this(), std::move(rows), translation.quotedNames);
}

void PgSession::freeConnection() {
    if (pendingRows_) pendingRows_->bufferRest();
}

void PgSession::rowsFinished(bool inSavepoint) {
    pendingRows_ = nullptr;
    const bool failed = PQtransactionStatus(connection_->handle()) == PQTRANS_INERROR;
    if (inSavepoint) {
        connection_->run(failed ? "ROLLBACK TO SAVEPOINT relatorios_rows; RELEASE SAVEPOINT relatorios_rows"
                                : "RELEASE SAVEPOINT relatorios_rows");
    } else if (failed) {
        // A failing statement ends the transaction it began.
        cursorTransaction_ = false;
        connection_->run("ROLLBACK");
    }
}

void PgSession::cursorClosed() noexcept {
    if (openCursors_ > 0) --openCursors_;
    try {
        endTransactionIfIdle();
    } catch (...) {
        // The connection is lost: the next statement says so.
    }
}

void PgSession::endTransactionIfIdle() {
    if (openCursors_ > 0 || !cursorTransaction_) return;
    cursorTransaction_ = false;
    connection_->run(PQtransactionStatus(connection_->handle()) == PQTRANS_INERROR ? "ROLLBACK" : "COMMIT");
}

std::vector<Value> PgSession::valuesOf(const Statement& statement, const std::vector<Value>& values) {
    std::vector<Value> used;
    used.reserve(statement.parameters.size());
    for (int index : statement.parameters) {
        if (index < 0 || std::size_t(index) >= values.size())
            throw DatabaseError(say(kParameterNotBound, {std::to_string(index + 1), std::to_string(values.size())}));
        used.push_back(values[std::size_t(index)]);
    }
    return used;
}

void PgSession::run(const Statement& statement, const std::vector<Value>& values) {
    const BoundParameters parameters = bindValues(valuesOf(statement, values));
    connection_->run(statement.sql, &parameters);
}

void PgSession::runGuarded(const std::vector<Statement>& statements, const std::vector<Value>& values) {
    runAsOne(statements.size() > 1, [&] {
        for (const Statement& statement : statements) run(statement, values);
    });
}

void PgSession::runAsOne(bool severalStatements, const std::function<void()>& steps) {
    const bool inside = connection_->inTransaction();
    if (!inside && !severalStatements) {
        steps();
        return;
    }
    connection_->run(inside ? "SAVEPOINT relatorios_statement" : "BEGIN");
    try {
        steps();
    } catch (...) {
        PQclear(PQexec(connection_->handle(),
                       inside ? "ROLLBACK TO SAVEPOINT relatorios_statement; RELEASE SAVEPOINT relatorios_statement"
                              : "ROLLBACK"));
        throw;
    }
    connection_->run(inside ? "RELEASE SAVEPOINT relatorios_statement" : "COMMIT");
}

void PgSession::takeRole(const dialect::RoleRequest& request) {
    if (connection_->inTransaction()) throw DatabaseError(say(kRoleInsideTransaction));
    auto roleConnection = connectAsRole(server_, request, false);
    carryPrivateRows(*roleConnection);
    connection_ = std::move(roleConnection);
}

void PgSession::carryPrivateRows(PgConnection& target) {
    // A host may write its handoff rows before it enables the role: they
    // go on with the session instead of ending with the person's own
    // connection. Rows travel as JSON in one bound value, whatever their
    // columns; the first row written makes the tables there, as any write.
    for (const std::string& table : setup_.carriedTables) {
        std::string name = "\"";
        for (char c : table) name += c == '"' ? std::string("\"\"") : std::string(1, c);
        name += '"';
        const Result rows = connection_->run("SELECT pg_catalog.json_agg(t)::text FROM " + name + " t");
        if (PQgetisnull(rows.get(), 0, 0)) continue;
        const BoundParameters json = bindValues({Value(std::string(PQgetvalue(rows.get(), 0, 0)))});
        target.run("INSERT INTO " + name + " SELECT * FROM pg_catalog.json_populate_recordset(NULL::" + name +
                       ", $1::pg_catalog.json)",
                   &json);
    }
}

std::shared_ptr<Session> PgSession::openReader(const std::string& server, const std::string& role,
                                               const std::string& rolePassword) {
    freeConnection();
    auto connection = connectAsRole(server, dialect::RoleRequest{role, rolePassword}, true);
    return std::shared_ptr<PgSession>(new PgSession(std::move(connection), server, person_, setup_, translator_));
}

std::unique_ptr<PgConnection> PgSession::connectAsRole(const std::string& server, const dialect::RoleRequest& request,
                                                       bool readOnly) {
    if (setup_.roleLogin.empty()) throw DatabaseError(say(kNoRoleRoutine));
    // The role as the server names an unquoted one: upper case.
    std::string named = request.role;
    for (char& c : named)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    const BoundParameters role = bindValues({Value(request.role)});
    const Result login = connection_->run("SELECT " + setup_.roleLogin + "($1)", &role);
    if (PQntuples(login.get()) != 1 || PQgetisnull(login.get(), 0, 0))
        throw DatabaseError("ORA-01919: a função '" + named + "' não existe", "42704");
    std::unique_ptr<PgConnection> roleConnection;
    try {
        roleConnection =
            std::make_unique<PgConnection>(server, PQgetvalue(login.get(), 0, 0), request.password, readOnly);
    } catch (const DatabaseError& e) {
        if (e.code() != "28P01") throw;
        throw DatabaseError("ORA-01979: senha ausente ou inválida para a função '" + named + "'", "28P01");
    }
    prepare(*roleConnection, setup_, person_);
    // What the session set for itself (the company, the date format) goes
    // on.
    for (const std::string& name : setup_.carriedSettings) {
        const BoundParameters setting = bindValues({Value(name)});
        const Result value = connection_->run("SELECT pg_catalog.current_setting($1, true)", &setting);
        if (PQgetisnull(value.get(), 0, 0)) continue;
        const BoundParameters carried = bindValues({Value(name), Value(std::string(PQgetvalue(value.get(), 0, 0)))});
        roleConnection->run("SELECT pg_catalog.set_config($1, coalesce($2, ''), false)", &carried);
    }
    return roleConnection;
}

void PgSession::execute(const std::string& sql, const std::vector<Value>& values) {
    const auto& translation = translate(sql);
    if (translation.roleRequest) {
        freeConnection();
        takeRole(*translation.roleRequest);
        return;
    }
    if (translation.statements.empty()) throw DatabaseError(say(kNoSqlStatement));
    freeConnection();
    runGuarded(translation.statements, values);
}

}  // namespace platform::db::postgres
