/*
 * Stands between SQLite's C callbacks and the C++ routines. The argument readers turn SQL values
 * into optionals and may throw; such an exception passes through the routine to callRoutine, which
 * makes it the statement's error.
 */
#include "db/server/sql_function.h"

#include "db/server/session_state.h"
#include "platform/db/errors.h"

#include <cmath>
#include <exception>

namespace dorvel::embedded {

void callRoutine(Routine routine, SessionState& session, sqlite3_context* context, sqlite3_value** argv) {
    try {
        routine(session, context, argv);
    } catch (const platform::db::QueryCancelled&) {
        // The session's cancel check stopped a statement of the routine: the
        // caller's statement ends as cancelled too, not as a failure.
        sqlite3_result_error_code(context, SQLITE_INTERRUPT);
    } catch (const std::bad_alloc&) {
        // bad_alloc derives from std::exception, so this handler has to come before the general
        // one.
        sqlite3_result_error_nomem(context);
    } catch (const std::exception& error) {
        // SQLite copies the text, so it may outlive the exception.
        sqlite3_result_error(context, error.what(), -1);
    }
}

std::optional<std::int64_t> integerArgument(sqlite3_value* value, const char* routine) {
    // Numeric-looking text is converted first: '12' counts as an integer, '12.0' as a real, while
    // 'abc' stays text and ends in the error below.
    switch (sqlite3_value_numeric_type(value)) {
        case SQLITE_NULL:
            return std::nullopt;
        case SQLITE_INTEGER:
            return sqlite3_value_int64(value);
        case SQLITE_FLOAT: {
            const double number = sqlite3_value_double(value);
            // Below 9.0e15 a double holds whole numbers exactly and the cast cannot overflow. 2.0
            // gives 2; 2.5 is refused.
            if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 9.0e15)
                return static_cast<std::int64_t>(number);
            break;
        }
        default:
            break;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    throw ServerError(std::string("ORA-06502: PL/SQL: erro numérico ou de valor: ") + routine +
                      " espera um número inteiro e recebeu '" + (text ? text : "") + "'");
}

std::optional<std::string> textArgument(sqlite3_value* value) {
    if (sqlite3_value_type(value) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
    return std::string(text ? text : "", static_cast<std::size_t>(sqlite3_value_bytes(value)));
}

}  // namespace dorvel::embedded
