#pragma once
// The ERP database's tables and indexes, described once. Both engines' DDL
// (catalogue/ddl.h) and the order in which the server's demo loader copies
// tables are produced from it.
//
// Tables stand in the order their references need: a table refers only to
// tables before it in its own schema. A table may exist on one engine only
// (the embedded engine keeps database users in a table, the server has
// login roles); a reference to a table that an engine lacks is left out of
// that engine's DDL.

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace dorvel::catalogue {

// The kinds of value a column holds, as the server's Oracle types them.
enum class Type {
    Integer,   // NUMBER without decimals
    Number,    // NUMBER of any scale
    Real,      // a binary floating-point weight or price
    Text,      // VARCHAR2
    Date,      // DATE: a day, with a time of day where one was stored
    DateTime,  // DATE whose time of day always matters
    Blob,      // BLOB
};

enum class Engines { Both, EmbeddedOnly, ServerOnly };

struct Reference {
    std::string_view table = {};  // in the same schema
    std::string_view column = {};
    bool cascadeDelete = false;
};

struct Column {
    std::string_view name;
    Type type = Type::Text;
    bool required = false;
    bool primaryKey = false;
    bool generatedKey = false;  // the server numbers new rows when no key is given
    bool unique = false;
    std::string_view defaultValue = {};  // SQL expression
    std::string_view check = {};         // SQL condition
    Reference references = {};           // table empty: none

    constexpr Column notNull() const {
        Column c = *this;
        c.required = true;
        return c;
    }
    constexpr Column primary() const {
        Column c = *this;
        c.required = c.primaryKey = true;
        return c;
    }
    constexpr Column generated() const {
        Column c = *this;
        c.generatedKey = true;
        return c;
    }
    constexpr Column isUnique() const {
        Column c = *this;
        c.unique = true;
        return c;
    }
    constexpr Column byDefault(std::string_view value) const {
        Column c = *this;
        c.defaultValue = value;
        return c;
    }
    constexpr Column checked(std::string_view condition) const {
        Column c = *this;
        c.check = condition;
        return c;
    }
    constexpr Column refers(std::string_view table, std::string_view column, bool cascade = false) const {
        Column c = *this;
        c.references = {table, column, cascade};
        return c;
    }
};

constexpr Column column(std::string_view name, Type type) {
    Column c;
    c.name = name;
    c.type = type;
    return c;
}
// A key column: a whole number, not null, the primary key.
constexpr Column key(std::string_view name) { return column(name, Type::Integer).primary(); }
constexpr Column integer(std::string_view name) { return column(name, Type::Integer); }
constexpr Column number(std::string_view name) { return column(name, Type::Number); }
constexpr Column real(std::string_view name) { return column(name, Type::Real); }
constexpr Column text(std::string_view name) { return column(name, Type::Text); }
constexpr Column date(std::string_view name) { return column(name, Type::Date); }
constexpr Column dateTime(std::string_view name) { return column(name, Type::DateTime); }
constexpr Column blob(std::string_view name) { return column(name, Type::Blob); }

enum class Kind {
    Stored,          // rows kept in the database
    SessionPrivate,  // each session sees and deletes only its own rows, gone when it ends
};

struct Table {
    std::string_view schema;
    std::string_view name;
    std::vector<Column> columns;
    std::vector<std::string_view> constraints = {};  // table constraints: "UNIQUE (a, b)"
    Engines engines = Engines::Both;
    Kind kind = Kind::Stored;
    bool keyOrdered = false;  // small tables read by key: the embedded engine stores them in key order

    // "schema.name", as SQL names the table.
    std::string qualifiedName() const;
    bool onEmbedded() const { return engines != Engines::ServerOnly; }
    bool onServer() const { return engines != Engines::EmbeddedOnly; }
};

struct Index {
    std::string_view schema;
    std::string_view name;
    std::string_view table;
    std::string_view terms;       // "codigo_empresa, data_faturamento"
    std::string_view where = {};  // a partial index's condition, or empty
    Engines engines = Engines::Both;
};

// The schemas, each an SQLite file of a database folder and a schema on the server.
const std::vector<std::string>& schemas();
// Every table, in reference order.
const std::vector<Table>& tables();
// Indexes, made after a bulk load.
const std::vector<Index>& indexes();

// The session-private tables, as SQL names them ("schema.table").
std::vector<std::string> sessionTableNames();
// The stored tables both engines hold, in reference order: what the
// server's demo loader copies from an embedded database.
std::vector<std::string> sharedTableNames();

}  // namespace dorvel::catalogue
