#pragma once
#include "platform/db/postgres/pg_connection.h"
#include "platform/db/value.h"

#include <string_view>
#include <vector>

namespace platform::db::postgres {

// Parameters travel as text of unknown type, so the server gives each the
// type its place in the statement asks for (a company code bound as a
// number compares with an integer column through its index); binary data
// travels as bytea; an empty text travels as NULL, as the server the module
// was written for keeps no empty text. values[N-1] is "$N".
BoundParameters bindValues(const std::vector<Value>& values);

// The value of one field of a text-format result, by the column's type:
// integers and whole numerics as integers, other numbers as floats, date
// and timestamp as dates, bytea as binary, everything else as text.
Value fieldValue(const PGresult* result, int row, int column);
// The same for the text of a field that is not null, by its column's type.
Value fieldValue(Oid type, std::string_view text);

}  // namespace platform::db::postgres
