// Dates of the embedded database are texts; comparing two of them compares
// their values only when both are written alike. Every date column holds
// "YYYY-MM-DD" for a midnight and "YYYY-MM-DD HH:MM:SS" otherwise, the form
// in which the engine binds dates, whatever wrote the row: a text written
// with a midnight time ("2026-03-31 00:00:00") or with a 'T' before the time
// is rewritten so, now and by triggers on every later write. The triggers use
// SQLite's own functions, so any client of the files keeps the rule.
#include "db/schema.h"

#include "db/catalogue/catalogue.h"
#include "db/server/statement.h"

#include <string>

namespace dorvel::embedded {
namespace {

// The condition that finds NEW's row in a trigger: its key, or its rowid.
std::string sameRow(const catalogue::Table& table)
{
    std::string key;
    for (const catalogue::Column& c : table.columns)
        if (c.primaryKey) key += (key.empty() ? "" : " AND ") + std::string(c.name) + " = NEW." + std::string(c.name);
    return key.empty() ? "rowid = NEW.rowid" : key;
}

// A value of a date column not in the stored form, and that form, written
// with the engine's own functions over `value` (NEW.c in a trigger, c
// otherwise).
std::string misplacedDate(const std::string& value)
{
    return "length(" + value + ") = 19 AND (substr(" + value + ", 11, 1) = 'T' OR substr(" + value +
           ", 11) = ' 00:00:00')";
}
std::string storedDate(const std::string& value)
{
    return "CASE WHEN substr(" + value + ", 12) = '00:00:00' THEN substr(" + value + ", 1, 10) ELSE substr(" + value +
           ", 1, 10) || ' ' || substr(" + value + ", 12) END";
}

}  // namespace

void normaliseDates(sqlite3* db)
{
    for (const catalogue::Table& table : catalogue::tables()) {
        if (!table.onEmbedded() || table.kind != catalogue::Kind::Stored) continue;
        const std::string schema(table.schema), t(table.name);
        for (const catalogue::Column& column : table.columns) {
            if (column.type != catalogue::Type::Date && column.type != catalogue::Type::DateTime) continue;
            const std::string c(column.name);
            execute(db, "UPDATE " + schema + "." + t + " SET " + c + " = " + storedDate(c) + " WHERE " +
                            misplacedDate(c));
            const std::string fix = " WHEN " + misplacedDate("NEW." + c) + " BEGIN UPDATE " + t + " SET " + c +
                                    " = " + storedDate("NEW." + c) + " WHERE " + sameRow(table) + "; END";
            execute(db, "CREATE TRIGGER IF NOT EXISTS " + schema + "." + t + "_" + c + "_inclusao AFTER INSERT ON " +
                            t + " FOR EACH ROW" + fix);
            execute(db, "CREATE TRIGGER IF NOT EXISTS " + schema + "." + t + "_" + c + "_alteracao AFTER UPDATE OF " +
                            c + " ON " + t + " FOR EACH ROW" + fix);
        }
    }
}

}  // namespace dorvel::embedded
