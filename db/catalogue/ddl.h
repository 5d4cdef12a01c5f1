#pragma once
// The DDL of each engine, written from the table catalogue (catalogue.h).
//
// The embedded engine: one SQLite file per schema, attached under the
// schema's name; statements name their objects schema.name and keep what
// exists (IF NOT EXISTS). The server: the schemas of one PostgreSQL
// database; dates are timestamp(0), the server's DATE.

#include <string>
#include <string_view>

namespace dorvel::catalogue {

// The stored tables of one schema, and its indexes.
std::string embeddedTablesSql(std::string_view schema);
std::string embeddedIndexesSql(std::string_view schema);
// The session-private tables, in the connection's own schema that holds them.
std::string embeddedSessionTablesSql(std::string_view sessionSchema);

// The schemas and their stored tables, and the indexes.
std::string serverTablesSql();
std::string serverIndexesSql();
// The session-private tables as stored tables in schema, by their own
// names: the shape the session's temporary tables of the same names take.
std::string serverSessionTablesSql(std::string_view schema);

}  // namespace dorvel::catalogue
