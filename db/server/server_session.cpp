/*
 * Turns a SQLite connection into a server session: it attaches an in-memory schema for the session
 * tables, registers the routines as SQL functions and owns the state they share. When a statement
 * calls such a function, SQLite hands its binding to the trampoline, which passes the routine and
 * the session on to callRoutine. SQLite keeps raw pointers to the bindings, so the functions are
 * removed before the bindings and the state are destroyed.
 */
#include "db/server_session.h"

#include "db/catalogue/catalogue.h"
#include "db/catalogue/ddl.h"
#include "db/server/routines.h"
#include "db/server/session_state.h"
#include "platform/core/message_language.h"
#include "platform/db/errors.h"
#include "platform/db/sqlite/sqlite_statement.h"

namespace dorvel::embedded {

using platform::Message;
using platform::say;
using platform::db::DatabaseError;
using platform::db::sqlite::execute;
using platform::db::sqlite::Statement;

namespace {
constexpr Message kCannotRegisterRoutine{"Não é possível registrar a rotina do servidor %1: %2",
                                         "No se puede registrar la rutina del servidor %1: %2",
                                         "Cannot register the server routine %1: %2"};

// The argument count goes unused because each function is registered with a fixed number, which
// SQLite checks before calling.
void trampoline(sqlite3_context* context, int, sqlite3_value** argv) {
    auto* binding = static_cast<RoutineBinding*>(sqlite3_user_data(context));
    callRoutine(binding->routine, *binding->state, context, argv);
}

}  // namespace

std::set<std::string> routineNames() {
    std::set<std::string> names;
    // Engine helpers have an empty dotted name and are left out, as ora_set_role is.
    for (const auto& entry : routineSpecs())
        if (*entry.dottedName) names.insert(entry.dottedName);
    return names;
}

std::set<std::string> sessionTables() {
    // The local keeps the container alive and makes begin and end come from the same one.
    const auto names = catalogue::sessionTableNames();
    return {names.begin(), names.end()};
}

ServerSession::ServerSession(sqlite3* db, std::string user) : state_(std::make_unique<SessionState>()) {
    state_->db = db;
    state_->user = databaseName(user);
    installTables();
    try {
        // The destructor does not run when a constructor throws, so functions registered before
        // the failure are removed here. Otherwise SQLite would keep pointers into bindings that
        // are about to be freed.
        registerRoutines();
    } catch (...) {
        unregisterRoutines();
        throw;
    }
}

ServerSession::~ServerSession() { unregisterRoutines(); }

void ServerSession::unregisterRoutines() {
    // Null callbacks delete the function with that name and argument count. Deleting one that was
    // not registered does nothing, so this also works after a partial registration.
    for (const auto& entry : routineSpecs())
        sqlite3_create_function_v2(state_->db, entry.sqlName, entry.arguments, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
}

void ServerSession::installTables() {
    // Session rows carry the handed-over password: they live in an in-memory
    // database of the connection's own, attached once and kept with its rows
    // when a session starts again on the same connection.
    Statement attached(state_->db, "SELECT 1 FROM pragma_database_list WHERE name = ?1");
    if (!attached.bind(1, kSessionSchema).step())
        execute(state_->db, std::string("ATTACH DATABASE ':memory:' AS ") + kSessionSchema);
    // Runs even when the schema was already attached, so this SQL has to tolerate tables that
    // exist.
    execute(state_->db, catalogue::embeddedSessionTablesSql(kSessionSchema));
}

void ServerSession::registerRoutines() {
    const auto& entries = routineSpecs();
    bindings_.reserve(entries.size());  // the addresses handed to SQLite must stay put
    for (const auto& entry : entries) {
        bindings_.push_back({state_.get(), entry.routine});
        const int flags = SQLITE_UTF8 | (entry.sideEffects ? SQLITE_DIRECTONLY : 0);
        if (sqlite3_create_function_v2(state_->db, entry.sqlName, entry.arguments, flags, &bindings_.back(), trampoline,
                                       nullptr, nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError(say(kCannotRegisterRoutine, {entry.sqlName, sqlite3_errmsg(state_->db)}));
    }
}

sqlite3* ServerSession::connection() const { return state_->db; }
const std::string& ServerSession::user() const { return state_->user; }
std::optional<std::int64_t> ServerSession::currentCompany() const { return state_->company; }
std::optional<std::string> ServerSession::enabledRole() const { return state_->role; }

std::optional<std::string> ServerSession::nlsDateFormat() const {
    const auto found = state_->nls.find("NLS_DATE_FORMAT");
    return found == state_->nls.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// This refers to the live session state, so copy the list if it must survive later routine calls.
const std::vector<Inconsistency>& ServerSession::pendingInconsistencies() const { return state_->pending; }

}  // namespace dorvel::embedded
