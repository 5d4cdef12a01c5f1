#pragma once
#include <sqlite3.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace dialect_test {

// One value read back from SQLite, with its storage class kept so that
// 12 and '12' or NULL and '' are told apart.
struct Cell {
    int type = SQLITE_NULL;
    std::string text;

    friend bool operator==(const Cell&, const Cell&) = default;
};
using Row = std::vector<Cell>;
using Rows = std::vector<Row>;
using Param = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

std::string describe(const Rows& rows);

// An in-memory SQLite database with the server built-ins registered and the
// schemas dorvel_ven, dorvel_pcp, dorvel_mat, dorvel_fis and dorvel attached
// as further in-memory databases.
class TestDatabase {
public:
    TestDatabase();
    ~TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    sqlite3* handle() const { return db_; }

    // Runs every statement of sql, one after another, as the engine runs a
    // translated anonymous block; params bind ?N in each statement. Returns
    // the rows of the last statement that produced rows.
    Rows run(const std::string& sql, const std::vector<Param>& params = {});
    // The column names of the last statement run() prepared.
    const std::vector<std::string>& columnNames() const { return columns_; }

private:
    sqlite3* db_ = nullptr;
    std::vector<std::string> columns_;
};

}  // namespace dialect_test
