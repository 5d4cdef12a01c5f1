#pragma once
// Reading the arguments of an SQL function and answering it. A routine throws;
// the trampoline turns the exception into the statement's error.

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>

namespace dorvel::embedded {

struct SessionState;

using Routine = void (*)(SessionState&, sqlite3_context*, sqlite3_value**);

// The xFunc registered for every routine: its user data is the session, the
// routine itself travels in a small record (see server_session.cpp).
void callRoutine(Routine routine, SessionState& session, sqlite3_context* context, sqlite3_value** argv);

// NULL gives none; a whole number as integer, real or numeric text gives its
// value; anything else is the server's numeric error.
std::optional<std::int64_t> integerArgument(sqlite3_value* value, const char* routine);
std::optional<std::string> textArgument(sqlite3_value* value);

}  // namespace dorvel::embedded
