#include "platform/db/sqlite/sqlite_session.h"

#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/db/column_name.h"
#include "platform/db/dialect/oracle_functions.h"
#include "platform/db/dialect/tokenizer.h"
#include "platform/db/errors.h"
#include "platform/db/messages.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <sqlite3.h>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>

namespace platform::db::sqlite {
namespace {

constexpr Message kCannotOpenEmbedded{"Não é possível abrir o banco de dados embutido: %1",
                                      "No se puede abrir la base de datos embebida: %1",
                                      "Cannot open the embedded database: %1"};
constexpr Message kUnreadSqlText{"Não foi possível ler o texto SQL até o fim",
                                 "No se pudo leer el texto SQL hasta el final",
                                 "The SQL text could not be read to its end"};

double& clockOffset() {
    static double offset = [] {
        const char* text = std::getenv("RELATORIOS_SERVER_CLOCK_OFFSET");
        return text ? std::atof(text) : 0.0;
    }();
    return offset;
}

// SYSDATE: the server's local date and time, to the second.
void sysdate(sqlite3_context* ctx, int, sqlite3_value**) {
    QDateTime now = localNow().addMSecs(qint64(clockOffset() * 1000.0));
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    const std::string text = toIsoText(toDayCount(now));
    sqlite3_result_text(ctx, text.c_str(), int(text.size()), SQLITE_TRANSIENT);
}

// USER: the name of the session's database user.
void currentUser(sqlite3_context* ctx, int, sqlite3_value**) {
    const auto* user = static_cast<const std::string*>(sqlite3_user_data(ctx));
    sqlite3_result_text(ctx, user->c_str(), int(user->size()), SQLITE_TRANSIENT);
}

class SqliteCursor : public Cursor {
public:
    SqliteCursor(std::shared_ptr<SqliteSession> session, std::unique_ptr<Statement> statement,
                 const std::set<std::string>& quotedNames)
            : session_(std::move(session)), statement_(std::move(statement)) {
        for (int c = 0; c < statement_->columnCount(); ++c)
            names_.push_back(serverColumnName(statement_->columnName(c), quotedNames));
    }
    bool step() override { return statement_->step(); }
    int columnCount() const override { return int(names_.size()); }
    std::string columnName(int column) const override { return names_.at(std::size_t(column)); }
    Value value(int column) const override { return statement_->value(column); }

private:
    std::shared_ptr<SqliteSession> session_;  // keeps the database open while rows are read
    std::unique_ptr<Statement> statement_;
    std::vector<std::string> names_;
};

// Virtual-machine steps between two questions to the cancel check: a
// fraction of a millisecond of work.
constexpr int kStepsBetweenChecks = 10000;

// How a schema file is attached. In a folder this process may not write,
// with no write-ahead log beside the file, nothing writes the file now and
// the engine could not make the log's index beside it: the file is read as
// it stands (read-only, immutable). Elsewhere, by its path.
std::string attachedName(const std::filesystem::path& file) {
    const std::filesystem::path folder = file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
    if (::access(folder.c_str(), W_OK) == 0 || std::filesystem::exists(file.string() + "-wal")) return file.string();
    std::string uri = "file:";
    for (const char c : file.string()) {
        if (c == '%' || c == '?' || c == '#') {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", unsigned(static_cast<unsigned char>(c)));
            uri += escaped;
        } else {
            uri += c;
        }
    }
    return uri + "?mode=ro&immutable=1";
}

bool onlyBlanks(std::string_view s) { return s.find_first_not_of(" \t\r\n;") == std::string_view::npos; }

}  // namespace

void setServerClockOffset(double seconds) { clockOffset() = seconds; }

std::shared_ptr<SqliteSession> SqliteSession::open(const std::filesystem::path& folder, const std::string& user,
                                                   const std::string& password,
                                                   std::shared_ptr<const FolderServer> server,
                                                   const dialect::OracleToSqlite& translator) {
    const auto files = server->schemaFiles(folder);
    std::shared_ptr<SqliteSession> session(new SqliteSession(std::move(server), translator));
    sqlite3*& db = session->db_;
    if (sqlite3_open_v2(":memory:", &db,
                        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI,
                        nullptr) != SQLITE_OK) {
        throw DatabaseError(say(kCannotOpenEmbedded, {db ? sqlite3_errmsg(db) : say(kOutOfMemory)}));
    }
    sqlite3_busy_timeout(db, 5000);
    // "..." always names a column, as on the server: an unknown quoted name
    // is an error, never a string literal.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 10);
    sqlite::execute(db, "PRAGMA case_sensitive_like = ON");  // LIKE compares letters exactly, as the server does
    // A large sort (a year of lots, grouped and ordered) sorts its spilled
    // parts on a helper thread while the statement goes on: a year of R203
    // on a million lots runs its query in 0.84 of the time.
    sqlite::execute(db, "PRAGMA threads = 1");
    // Temporary storage stays SQLite's default: a large sort (a year of
    // lots) keeps a bounded share in memory and spills the rest to a
    // temporary file, deleted as it is opened, so a report's memory does not
    // grow with the lots; in memory it cost more than twice the memory for
    // no gain in time. The session rows of the database's server logic (the
    // handoff carries a password) live in an in-memory database of their
    // own, never in temporary storage.
    for (const auto& [schema, file] : files) {
        Statement attach(db, "ATTACH DATABASE ?1 AS " + schema);
        attach.bind({Value(attachedName(file))});
        attach.step();
    }
    session->user_ = session->folderServer_->logIn(db, user, password);
    dialect::registerOracleFunctions(db);
    sqlite3_create_function_v2(db, "ora_sysdate", 0, SQLITE_UTF8, nullptr, sysdate, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(db, "ora_user", 0, SQLITE_UTF8 | SQLITE_DETERMINISTIC, &session->user_, currentUser,
                               nullptr, nullptr, nullptr);
    // The server session keeps session rows (the handoff carries a password)
    // in memory-only temp tables; temp objects are made after it.
    session->server_ = session->folderServer_->startSession(db, session->user_);
    sqlite::execute(db, "CREATE TEMP VIEW dual AS SELECT 'X' AS dummy");
    return session;
}

SqliteSession::~SqliteSession() {
    server_.reset();
    sqlite3_close_v2(db_);
}

void SqliteSession::setCancelCheck(CancelCheck check) {
    cancelCheck_ = std::move(check);
    if (cancelCheck_) sqlite3_progress_handler(db_, kStepsBetweenChecks, &SqliteSession::askCancelCheck, this);
    else sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

int SqliteSession::askCancelCheck(void* session) {
    // Nothing may be thrown through the engine: a failing check stops the
    // statement as a cancel would.
    try {
        return static_cast<SqliteSession*>(session)->cancelCheck_() ? 1 : 0;
    } catch (...) {
        return 1;
    }
}

SqliteSession::Translation SqliteSession::Translator::translate(std::string_view sql) const {
    return {dialect_.translate(sql), dialect::quotedNames(dialect::tokenize(sql))};
}

std::unique_ptr<Cursor> SqliteSession::open(const std::string& sql, const std::vector<Value>& values) {
    const Translation& translation = translate(sql);
    std::string_view rest;
    auto statement = std::make_unique<Statement>(db_, translation.sql, &rest);
    if (statement->empty()) throw DatabaseError(say(kNoSqlStatement));
    if (!onlyBlanks(rest)) throw DatabaseError(say(kRowsNeedOneStatement));
    statement->bind(values);
    return std::make_unique<SqliteCursor>(shared_from_this(), std::move(statement), translation.quotedNames);
}

void SqliteSession::execute(const std::string& sql, const std::vector<Value>& values) {
    const std::string& text = translate(sql).sql;
    // A block becomes several statements; they run one after the other, and
    // as on the server the block is one statement: when one of them fails,
    // what the others did is undone.
    std::string_view rest = text;
    bool ranAny = false;
    std::optional<Savepoint> block;
    while (!onlyBlanks(rest)) {
        std::string_view next;
        Statement statement(db_, rest, &next);
        if (next.size() == rest.size()) throw DatabaseError(say(kUnreadSqlText));
        rest = next;
        if (statement.empty()) continue;
        if (!block && !onlyBlanks(rest)) block.emplace(db_);
        statement.bind(values);
        while (statement.step()) {}
        ranAny = true;
    }
    if (!ranAny) throw DatabaseError(say(kNoSqlStatement));
    if (block) block->release();
}

}  // namespace platform::db::sqlite
