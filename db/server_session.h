#pragma once
// The server side of one database session. One ServerSession belongs to one
// SQLite connection (one database session) and lives as long as it: it
// installs the session-private tables and registers the server routines on the
// connection, and must be destroyed before the connection is closed.
//
// Session-private tables, in the connection's own in-memory database "session",
// never written to any file (the handoff rows carry a password):
//   session.dorvel_session(NAME, C_VALUE, N_VALUE)                 the handoff table
//   session.inconsistencia_contabilizacao(CODIGO_EMPRESA, DATA, CHAVE, ESPECIE,
//                                         DOCUMENTO, DESCRICAO_ERRO)
// Temporary storage stays SQLite's default, so a large sort spills to a
// private temporary file instead of holding every row in memory.
// SQL functions (a server routine's dotted name, lower case, '.' -> '_'):
//   dorvel_permissao_empresa(codigo)                    1 when the user may see the company, else 0
//   dorvel_pkg_dorvel_get_empresa()                     current company, NULL until set
//   dorvel_pkg_dorvel_set_empresa(codigo)               sets it (NULL clears it)
//   dorvel_set_nls_parameters()                         dates read and written as dd/mm/yyyy
//   dorvel_pkg_erro_mensagem_erro(texto)                message for the user, or NULL
//   dorvel_fis_pkg_inconsistencia_contabil_grava_inconsistencia()
//   dorvel_fis_pkg_inconsistencia_contabil_zera_inconsistencia()
//   dorvel_fis_pkg_contabilizacao_contabiliza_documento(empresa, especie, documento)
//   ora_set_role(role, password)                        enables the password-protected role

#include "db/accounts.h"

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dorvel::embedded {

struct SessionState;
struct Inconsistency;
struct RoutineBinding;

// Dotted lower-case names of the server routines registered on a session.
std::set<std::string> routineNames();
// The session-private tables, as SQL names them ("dorvel.dorvel_session", ...).
std::set<std::string> sessionTables();
// The in-memory database that holds them on the connection.
inline constexpr const char* kSessionSchema = "session";

class ServerSession {
public:
    ServerSession(sqlite3* db, std::string user);
    ~ServerSession();
    ServerSession(const ServerSession&) = delete;
    ServerSession& operator=(const ServerSession&) = delete;

    sqlite3* connection() const;
    // The session's database user, upper case.
    const std::string& user() const;
    std::optional<std::int64_t> currentCompany() const;
    std::optional<std::string> enabledRole() const;
    // "DD/MM/YYYY" once the national-language parameters were set.
    std::optional<std::string> nlsDateFormat() const;
    // Inconsistencies found by the last accounting run and not yet recorded.
    const std::vector<Inconsistency>& pendingInconsistencies() const;

private:
    void installTables();
    void registerRoutines();
    void unregisterRoutines();

    std::unique_ptr<SessionState> state_;
    std::vector<RoutineBinding> bindings_;
};

}  // namespace dorvel::embedded
