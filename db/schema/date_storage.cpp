// Dates of the embedded database are texts; comparing two of them compares
// their values only when both are written alike. Every date column holds
// "YYYY-MM-DD" for a midnight and "YYYY-MM-DD HH:MM:SS" otherwise, the form
// in which the engine binds dates, whatever wrote the row: any ISO-8601 form
// SQLite's date functions read ("2026-04-27T00:00:00.000", "2026-04-27 00:00",
// "2026-04-27T14:30", "2026-04-01T00:00:00Z") is rewritten so, now and by
// triggers on every later write. A zone suffix is dropped, as the server drops
// it when it stores a timestamp without zone. A value the server would not
// store as that same second is refused: a text that is no date, a day the
// calendar lacks ("2026-02-30"), a fraction of a second, a number. The
// triggers use SQLite's own functions, so any client of the files keeps the rule.
#include "db/schema.h"

#include "db/catalogue/catalogue.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <string>

namespace dorvel::embedded {

using platform::db::sqlite::execute;

namespace {

// The condition that finds NEW's row in a trigger: its key, or its rowid.
std::string sameRow(const catalogue::Table& table) {
    std::string key;
    for (const catalogue::Column& c : table.columns)
        if (c.primaryKey) key += (key.empty() ? "" : " AND ") + std::string(c.name) + " = NEW." + std::string(c.name);
    return key.empty() ? "rowid = NEW.rowid" : key;
}

// `value` without a zone suffix ("Z" or "+HH:MM"/"-HH:MM" after a time).
std::string withoutZone(const std::string& value) {
    return "(CASE WHEN length(" + value + ") > 16 AND substr(" + value + ", -1) IN ('Z', 'z') THEN substr(" + value +
           ", 1, length(" + value + ") - 1) WHEN length(" + value + ") > 16 AND substr(" + value +
           ", -6, 1) IN ('+', '-') AND substr(" + value + ", -3, 1) = ':' THEN substr(" + value + ", 1, length(" +
           value + ") - 6) ELSE " + value + " END)";
}

// 1 when `value` is a date text the server stores as the same second: it
// starts with a whole date that is a day of the calendar (SQLite's date()
// keeps "2026-02-30" as written, its day number does not), and has no
// fraction of a second.
std::string storableDate(const std::string& value) {
    const std::string local = withoutZone(value);
    return "(CASE WHEN typeof(" + value + ") = 'text' AND " + value +
           " GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]*' AND date(julianday(" + local + ")) = substr(" + value +
           ", 1, 10) AND julianday(" + local + ") = julianday(datetime(" + local + ")) THEN 1 ELSE 0 END)";
}

// The stored form of a storable `value`.
std::string storedDate(const std::string& value) {
    const std::string local = withoutZone(value);
    return "(CASE WHEN time(" + local + ") = '00:00:00' THEN date(" + local + ") ELSE datetime(" + local + ") END)";
}

// A value of a date column not in the stored form.
std::string misplacedDate(const std::string& value) {
    return value + " IS NOT NULL AND (" + storableDate(value) + " = 0 OR " + value + " IS NOT " + storedDate(value) +
           ")";
}

}  // namespace

void normaliseDates(sqlite3* db) {
    for (const catalogue::Table& table : catalogue::tables()) {
        if (!table.onEmbedded() || table.kind != catalogue::Kind::Stored) continue;
        const std::string schema(table.schema), t(table.name);
        for (const catalogue::Column& column : table.columns) {
            if (column.type != catalogue::Type::Date && column.type != catalogue::Type::DateTime) continue;
            const std::string c(column.name);
            const std::string refused = "'" + t + "." + c + " takes a date (YYYY-MM-DD or YYYY-MM-DD HH:MM:SS)'";
            execute(db, "UPDATE " + schema + "." + t + " SET " + c + " = " + storedDate(c) + " WHERE " +
                            misplacedDate(c) + " AND " + storableDate(c) + " = 1");
            // Triggers of an older rule are replaced, so building over an
            // existing folder brings it up to date.
            const std::string fix = " WHEN " + misplacedDate("NEW." + c) + " BEGIN SELECT RAISE(ABORT, " + refused +
                                    ") WHERE " + storableDate("NEW." + c) + " = 0; UPDATE " + t + " SET " + c + " = " +
                                    storedDate("NEW." + c) + " WHERE " + sameRow(table) + "; END";
            for (const char* event : {"inclusao", "alteracao"})
                execute(db, "DROP TRIGGER IF EXISTS " + schema + "." + t + "_" + c + "_" + event);
            execute(db, "CREATE TRIGGER " + schema + "." + t + "_" + c + "_inclusao AFTER INSERT ON " + t +
                            " FOR EACH ROW" + fix);
            execute(db, "CREATE TRIGGER " + schema + "." + t + "_" + c + "_alteracao AFTER UPDATE OF " + c + " ON " +
                            t + " FOR EACH ROW" + fix);
        }
    }
}

}  // namespace dorvel::embedded
