/*
 * Runs SQL text on an in-memory SQLite database and reads the rows back as typed cells. The
 * constructor registers the Oracle functions on the connection and then attaches one database per
 * schema, so that names such as dorvel_ven.romaneio can be resolved. Errors in preparing or
 * stepping a statement come out as exceptions with the engine's message and the whole text.
 */
#include "test_database.h"

#include "platform/db/dialect/oracle_functions.h"

#include <memory>
#include <stdexcept>

namespace dialect_test {
namespace {

// Finalizes on each way out, including a throw while stepping; sqlite3_close refuses to close a
// connection that still has open statements.
struct StatementDeleter {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementDeleter>;

Cell readCell(sqlite3_stmt* s, int column) {
    Cell c;
    // The type must be read before sqlite3_column_text, which may convert the value and leave its
    // type undefined.
    c.type = sqlite3_column_type(s, column);
    if (c.type == SQLITE_NULL) return c;
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    c.text.assign(p, std::size_t(sqlite3_column_bytes(s, column)));
    return c;
}

}  // namespace

std::string describe(const Rows& rows) {
    std::string out;
    for (const Row& r : rows) {
        for (const Cell& c : r) out += (c.type == SQLITE_NULL ? std::string("NULL") : "'" + c.text + "'") + " | ";
        out += "\n";
    }
    return out;
}

TestDatabase::TestDatabase() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) throw std::runtime_error("cannot open an in-memory database");
    platform::db::dialect::registerOracleFunctions(db_);
    for (const char* schema : {"dorvel_ven", "dorvel_pcp", "dorvel_mat", "dorvel_fis", "dorvel"})
        run(std::string("ATTACH ':memory:' AS ") + schema);
}

TestDatabase::~TestDatabase() { sqlite3_close(db_); }

Rows TestDatabase::run(const std::string& sql, const std::vector<Param>& params) {
    Rows result;
    const char* tail = sql.c_str();
    const char* const end = sql.c_str() + sql.size();
    while (tail < end) {
        sqlite3_stmt* raw = nullptr;
        if (sqlite3_prepare_v2(db_, tail, int(end - tail), &raw, &tail) != SQLITE_OK)
            throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        if (!raw) break;  // only blanks or comments were left
        Statement stmt(raw);
        const int count = sqlite3_bind_parameter_count(raw);
        // Parameters beyond the list stay NULL and surplus values are ignored, so one list can
        // serve several statements.
        for (int i = 1; i <= count && i <= int(params.size()); ++i) {
            const Param& p = params[std::size_t(i - 1)];
            if (auto* n = std::get_if<std::int64_t>(&p)) sqlite3_bind_int64(raw, i, *n);
            else if (auto* d = std::get_if<double>(&p)) sqlite3_bind_double(raw, i, *d);
            else if (auto* s = std::get_if<std::string>(&p))
                sqlite3_bind_text(raw, i, s->c_str(), int(s->size()), SQLITE_TRANSIENT);
            else sqlite3_bind_null(raw, i);
        }
        columns_.clear();
        for (int c = 0; c < sqlite3_column_count(raw); ++c) columns_.push_back(sqlite3_column_name(raw, c));
        Rows rows;
        int rc;
        while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
            Row row;
            for (int c = 0; c < sqlite3_column_count(raw); ++c) row.push_back(readCell(raw, c));
            rows.push_back(std::move(row));
        }
        if (rc != SQLITE_DONE) throw std::runtime_error(std::string(sqlite3_errmsg(db_)) + " in: " + sql);
        // A statement with columns replaces the result even when it returns no rows; an INSERT
        // after a SELECT leaves the SELECT's rows in place.
        if (sqlite3_column_count(raw) > 0) result = std::move(rows);
    }
    return result;
}

}  // namespace dialect_test
