#pragma once
// The table of server routines a session registers.

#include "db/server/sql_function.h"

#include <vector>

namespace dorvel::embedded {

struct RoutineSpec {
    const char* dottedName;  // the server's name, lower case; empty for an engine helper
    const char* sqlName;     // the SQL function: dotted name with '.' -> '_'
    int arguments;
    bool sideEffects;  // such a routine may not run from a view or trigger
    Routine routine;
};

const std::vector<RoutineSpec>& routineSpecs();

// What SQLite hands back to a registered routine: the session and the routine.
struct RoutineBinding {
    SessionState* state;
    Routine routine;
};

}  // namespace dorvel::embedded
