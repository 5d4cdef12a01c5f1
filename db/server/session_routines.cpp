// The server routines of a session: company permission and current company,
// national-language parameters, error messages, accounting inconsistencies
// and the application role.
#include "db/accounts.h"
#include "db/server/accounting.h"
#include "db/server/error_translation.h"
#include "db/server/routines.h"
#include "db/server/session_state.h"
#include "platform/db/sqlite/sqlite_statement.h"

namespace dorvel::embedded {

using platform::db::sqlite::Statement;

namespace {

// A row for the session's user and the company means 1. A NULL company answers 0 without a query,
// so the result is a plain number in either case.
void permissaoEmpresa(SessionState& session, sqlite3_context* context, sqlite3_value** argv) {
    const auto company = integerArgument(argv[0], "DORVEL.PERMISSAO_EMPRESA");
    if (!company) return sqlite3_result_int(context, 0);
    Statement query(session.db, "SELECT 1 FROM dorvel.permissao_empresa WHERE usuario = ?1 AND codigo_empresa = ?2");
    sqlite3_result_int(context, query.bind(1, session.user).bind(2, *company).step() ? 1 : 0);
}

// Reads the value set_empresa left in the session, so the answer can change from one statement to
// the next without any table changing.
void getEmpresa(SessionState& session, sqlite3_context* context, sqlite3_value**) {
    if (session.company) sqlite3_result_int64(context, *session.company);
    else sqlite3_result_null(context);
}

void setEmpresa(SessionState& session, sqlite3_context* context, sqlite3_value** argv) {
    // NULL arrives as an empty optional and so clears the company. An argument that is not a whole
    // number throws before the assignment, which leaves the previous company in place.
    session.company = integerArgument(argv[0], "DORVEL.PKG_DORVEL.SET_EMPRESA");
    sqlite3_result_null(context);
}

// Only fills the session's map; nlsDateFormat reads the date entry back. Calling it again writes
// the same values over the same keys.
void setNlsParameters(SessionState& session, sqlite3_context* context, sqlite3_value**) {
    session.nls["NLS_LANGUAGE"] = "BRAZILIAN PORTUGUESE";
    session.nls["NLS_TERRITORY"] = "BRAZIL";
    session.nls["NLS_DATE_FORMAT"] = "DD/MM/YYYY";
    session.nls["NLS_NUMERIC_CHARACTERS"] = ",.";
    sqlite3_result_null(context);
}

void mensagemErro(SessionState& session, sqlite3_context* context, sqlite3_value** argv) {
    const auto technical = textArgument(argv[0]);
    // A NULL argument and a text without a translation both end as SQL NULL, so the caller has to
    // fall back on the technical text itself.
    const auto message = technical ? translateErrorMessage(session.db, *technical) : std::nullopt;
    // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because message is destroyed on
    // return.
    if (message) sqlite3_result_text(context, message->c_str(), static_cast<int>(message->size()), SQLITE_TRANSIENT);
    else sqlite3_result_null(context);
}

// The work is done on the session by the plural function. If that throws, no result is set here
// and callRoutine reports the error instead.
void gravaInconsistencia(SessionState& session, sqlite3_context* context, sqlite3_value**) {
    gravaInconsistencias(session);
    sqlite3_result_null(context);
}

void zeraInconsistencia(SessionState& session, sqlite3_context* context, sqlite3_value**) {
    zeraInconsistencias(session);
    sqlite3_result_null(context);
}

void contabilizaDocumentoRoutine(SessionState& session, sqlite3_context* context, sqlite3_value** argv) {
    // Shared by integerArgument and the check below, so both errors name the same routine.
    const char* routine = "DORVEL_FIS.PKG_CONTABILIZACAO.CONTABILIZA_DOCUMENTO";
    const auto empresa = integerArgument(argv[0], routine);
    const auto especie = textArgument(argv[1]);
    const auto documento = textArgument(argv[2]);
    // Only NULLs are caught here: a company that is not a whole number has already thrown in
    // integerArgument, and an empty especie or documento passes as text.
    if (!empresa || !especie || !documento)
        throw ServerError(std::string("ORA-06502: PL/SQL: erro numérico ou de valor: ") + routine +
                          " precisa da empresa, da espécie e do documento");
    sqlite3_result_int(context, contabilizaDocumento(session, *empresa, *especie, *documento));
}

void setRole(SessionState& session, sqlite3_context* context, sqlite3_value** argv) {
    // NULL for either argument becomes an empty string and goes through the same check as any
    // other value.
    const std::string role = databaseName(textArgument(argv[0]).value_or(""));
    const std::string password = textArgument(argv[1]).value_or("");
    // A new RoleCheck value needs its own case. Without one the routine would return with no
    // result set, which SQLite answers as NULL, just like an accepted role.
    switch (checkRolePassword(session.db, role, password)) {
        case RoleCheck::Accepted:
            // The only place where the role changes, so a failed attempt leaves an earlier role
            // enabled.
            session.role = role;
            return sqlite3_result_null(context);
        case RoleCheck::UnknownRole:
            throw ServerError("ORA-01919: a função '" + role + "' não existe");
        case RoleCheck::WrongPassword:
            throw ServerError("ORA-01979: senha ausente ou inválida para a função '" + role + "'");
    }
}

}  // namespace

// Built once and shared by registration, removal and routineNames, so all three see the same names
// and argument counts. The count must cover the argv entries the routine reads, since SQLite
// enforces nothing else: contabilizaDocumentoRoutine reads argv[0] to argv[2] and is listed with
// 3. Routines that change the session or write data carry true; the lookups carry false and stay
// usable in views.
const std::vector<RoutineSpec>& routineSpecs() {
    static const std::vector<RoutineSpec> specs{
        {"dorvel.permissao_empresa", "dorvel_permissao_empresa", 1, false, permissaoEmpresa},
        {"dorvel.pkg_dorvel.get_empresa", "dorvel_pkg_dorvel_get_empresa", 0, false, getEmpresa},
        {"dorvel.pkg_dorvel.set_empresa", "dorvel_pkg_dorvel_set_empresa", 1, true, setEmpresa},
        {"dorvel.set_nls_parameters", "dorvel_set_nls_parameters", 0, true, setNlsParameters},
        {"dorvel.pkg_erro.mensagem_erro", "dorvel_pkg_erro_mensagem_erro", 1, false, mensagemErro},
        {"dorvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
         "dorvel_fis_pkg_inconsistencia_contabil_grava_inconsistencia", 0, true, gravaInconsistencia},
        {"dorvel_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
         "dorvel_fis_pkg_inconsistencia_contabil_zera_inconsistencia", 0, true, zeraInconsistencia},
        {"dorvel_fis.pkg_contabilizacao.contabiliza_documento", "dorvel_fis_pkg_contabilizacao_contabiliza_documento",
         3, true, contabilizaDocumentoRoutine},
        {"", "ora_set_role", 2, true, setRole},
    };
    return specs;
}

}  // namespace dorvel::embedded
