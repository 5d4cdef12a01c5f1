#pragma once
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/last_translation.h"
#include "platform/db/postgres/pg_connection.h"
#include "platform/db/postgres/pg_row_stream.h"
#include "platform/db/postgres/session_setup.h"
#include "platform/db/session.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::db::postgres {

// The setting that carries, on a connection of a password-protected role,
// the login of the person the session works for (USER).
inline constexpr const char* kPersonSetting = "relatorios.usuario";

// A database session on a PostgreSQL server. The module's Oracle-dialect
// SQL is translated on the way in; parameters are always bound.
//
// A statement's rows stream from the server one at a time (RowStream), so a
// result of a million rows never sits whole in memory and the server may
// plan the statement in parallel. The rows live in a transaction that the
// session opens for them and commits when the last open cursor closes; a
// statement that runs while a cursor is open runs inside a savepoint, so its
// failure leaves the cursors readable, and first reads and keeps the rows
// of a cursor still on the way (the connection carries one statement at a
// time; RowStream::bufferRest).
class PgSession : public Session, public std::enable_shared_from_this<PgSession> {
public:
    // Connects and runs sessionStart (the server's set-up of a session).
    // roleLogin is the database's function (role) -> the login role that
    // takes the place of a role named in SET ROLE ... IDENTIFIED BY: the
    // session then connects again as that login, the role's password
    // checked by the server's own authentication, and goes on there for the
    // same person. translator must outlive the session.
    using Setup = SessionSetup;
    static std::shared_ptr<PgSession> open(const std::string& server, const std::string& user,
                                           const std::string& password, const Setup& setup,
                                           const dialect::OracleToPostgres& translator);

    std::unique_ptr<Cursor> open(const std::string& sql, const std::vector<Value>& values) override;
    void execute(const std::string& sql, const std::vector<Value>& values) override;
    // Asked while the server computes a statement's rows and every
    // RowStream::kCheckRows rows read.
    void setCancelCheck(CancelCheck check) override { cancelCheck_ = std::move(check); }
    // The role's login on server, which must be read-only, for this
    // session's person with its carried settings; the login is looked up
    // here, on this session's server.
    std::shared_ptr<Session> openReader(const std::string& server, const std::string& role,
                                        const std::string& rolePassword) override;

    // For the cursors.
    void cursorClosed() noexcept;

private:
    PgSession(std::unique_ptr<PgConnection> connection, std::string server, std::string person, Setup setup,
              const dialect::OracleToPostgres& translator)
            : connection_(std::move(connection)),
              server_(std::move(server)),
              person_(std::move(person)),
              setup_(std::move(setup)),
              translator_(translator),
              translations_(translator) {}
    // The session's settings on a new connection, for person when the
    // connection is a role's.
    static void prepare(PgConnection& connection, const Setup& setup, const std::string& person);
    using Statement = dialect::OracleToPostgres::Statement;
    const dialect::OracleToPostgres::Translation& translate(const std::string& sql) { return translations_.of(sql); }
    static std::vector<Value> valuesOf(const Statement& statement, const std::vector<Value>& values);
    void run(const Statement& statement, const std::vector<Value>& values);
    // Reads and keeps the rows still on the way to an open cursor, so the
    // connection can carry another statement.
    void freeConnection();
    // A cursor's statement sent its last row or its error.
    void rowsFinished(bool inSavepoint);
    // Runs statements as one: in a savepoint inside a transaction, else in
    // a transaction of their own when there are several.
    void runGuarded(const std::vector<Statement>& statements, const std::vector<Value>& values);
    // Runs steps as one statement, as runGuarded does.
    void runAsOne(bool severalStatements, const std::function<void()>& steps);
    // Goes on as the login role that takes request's role's place.
    void takeRole(const dialect::RoleRequest& request);
    // Writes the rows of this session's private tables on target too.
    void carryPrivateRows(PgConnection& target);
    // A connection to server as that login, for this session's person, with
    // the settings this session carries.
    std::unique_ptr<PgConnection> connectAsRole(const std::string& server, const dialect::RoleRequest& request,
                                                bool readOnly);
    void endTransactionIfIdle();

    std::unique_ptr<PgConnection> connection_;
    std::string server_;
    std::string person_;  // the login that opened the session
    Setup setup_;
    const dialect::OracleToPostgres& translator_;
    LastTranslation<dialect::OracleToPostgres> translations_;
    int openCursors_ = 0;
    bool cursorTransaction_ = false;    // the session began the transaction its cursors live in
    RowStream* pendingRows_ = nullptr;  // the cursor's rows still on the way
    CancelCheck cancelCheck_;
};

}  // namespace platform::db::postgres
