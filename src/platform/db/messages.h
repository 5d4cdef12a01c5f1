#pragma once
// Messages of the database layer that more than one of its parts raises;
// each part keeps its other messages beside the code that raises them.
#include "platform/core/message_language.h"

namespace platform::db {

extern const Message kNoSqlStatement;
extern const Message kRowsNeedOneStatement;
extern const Message kOutOfMemory;  // the reason a connection could not start

}  // namespace platform::db
