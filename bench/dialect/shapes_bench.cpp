// How translation time (processor time of the translating thread) grows
// with the size of a statement, for the shapes
// that stress the rewrites: long flat lists and chains, deep nesting, many
// rewritten constructs side by side. Each shape is built at 8, 16, 32 and
// 64 KB and translated for both engines; "x2" is the time of a size over
// the time of half that size (2.0 is linear). A statement refused with the
// dialect's error counts with the time the refusal took. Then the outer-join
// rewrite by its number of marked conditions, 1,000 to 16,000: conditions
// that join one table ("a.cN = b.cN(+)"), and one joined table per
// condition ("a.x = bN.x(+)"). Last a flat sum by its number of terms,
// 1,000 to 16,000 ("d + 1 - 1 + ..." over a date): its translation for
// both engines, and the translated statement prepared and run on an
// embedded database in memory.
#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/oracle_functions.h"
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/dialect/oracle_to_sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

using namespace platform::db::dialect;

namespace {

struct Shape {
    const char* name;
    std::string head, item, separator, tail;
};

std::string build(const Shape& shape, std::size_t bytes) {
    std::string sql = shape.head;
    while (sql.size() + shape.tail.size() < bytes) {
        if (sql.size() > shape.head.size()) sql += shape.separator;
        sql += shape.item;
    }
    return sql + shape.tail;
}

// The thread's processor time in milliseconds: what the translation costs,
// whatever else the machine runs meanwhile.
double cpuMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Best of a few runs, in milliseconds; refused says whether it was refused.
double timeOf(const std::function<void()>& translate, bool& refused) {
    double best = 1e30;
    for (int round = 0; round < 5; ++round) {
        refused = false;
        const double start = cpuMilliseconds();
        try {
            translate();
        } catch (const DialectError&) {
            refused = true;
        }
        best = std::min(best, cpuMilliseconds() - start);
    }
    return best;
}

// One line per engine: the times of statement(0) ... statement(sizes - 1),
// each twice the size of the one before, and the last over the one before it.
void printGrowth(const char* name, const std::function<std::string(int)>& statement, int sizes,
                 const OracleToSqlite& embedded, const OracleToPostgres& server) {
    for (int engine = 0; engine < 2; ++engine) {
        std::vector<double> times;
        std::printf("%-26s %-9s", name, engine == 0 ? "embedded" : "server");
        for (int k = 0; k < sizes; ++k) {
            const std::string sql = statement(k);
            bool refused = false;
            times.push_back(engine == 0 ? timeOf([&] { embedded.translate(sql); }, refused)
                                        : timeOf([&] { server.translate(sql); }, refused));
            std::printf(" %9.2f%s", times.back(), refused ? "r" : " ");
        }
        std::printf("   %.1f\n", times[std::size_t(sizes - 1)] / std::max(times[std::size_t(sizes - 2)], 1e-3));
    }
}

std::string conditionsOnOneTable(int conditions) {
    std::string sql = "select 1 from a, b where ";
    for (int i = 0; i < conditions; ++i)
        sql += (i ? " and a.c" : "a.c") + std::to_string(i) + " = b.c" + std::to_string(i) + "(+)";
    return sql;
}

std::string oneTablePerCondition(int conditions) {
    std::string sql = "select 1 from a";
    for (int i = 0; i < conditions; ++i) sql += ", b" + std::to_string(i);
    sql += " where ";
    for (int i = 0; i < conditions; ++i) sql += (i ? " and a.x = b" : "a.x = b") + std::to_string(i) + ".x(+)";
    return sql;
}

std::string flatSum(int terms) {
    std::string sql = "select d";
    for (int i = 1; i < terms; ++i) sql += i % 2 ? " + 1" : " - 1";
    return sql + " from t";
}

// Prepares and runs each translated sum on an embedded database in memory:
// processor time in milliseconds, or the engine's error.
void printEmbeddedRuns(const OracleToSqlite& embedded, int sizes) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    registerOracleFunctions(db);
    sqlite3_exec(db, "create table t (d); insert into t values ('2026-12-05 08:30:00')", nullptr, nullptr, nullptr);
    std::printf("%-26s %-9s", "flat sum d + 1 - 1 ...", "run");
    for (int k = 0; k < sizes; ++k) {
        const std::string sql = embedded.translate(flatSum(1000 << k));
        double best = 1e30;
        bool failed = false;
        for (int round = 0; round < 5; ++round) {
            const double start = cpuMilliseconds();
            sqlite3_stmt* statement = nullptr;
            failed = sqlite3_prepare_v2(db, sql.c_str(), int(sql.size()), &statement, nullptr) != SQLITE_OK ||
                     sqlite3_step(statement) != SQLITE_ROW;
            sqlite3_finalize(statement);
            best = std::min(best, cpuMilliseconds() - start);
        }
        std::printf(" %9.2f%s", best, failed ? "e" : " ");
    }
    std::printf("\n");
    sqlite3_close(db);
}

}  // namespace

// An argument picks the shapes whose name contains it.
int main(int argc, char** argv) {
    const std::string only = argc > 1 ? argv[1] : "";
    const OracleToSqlite embedded({{"dorvel.pkg_dorvel.get_empresa"}, {"dorvel.dorvel_session"}});
    const OracleToPostgres server({{"dorvel.dorvel_session"}});
    const std::vector<Shape> shapes = {
        {"flat sum 1+1+...", "select ", "1", "+", " from dual"},
        {"many sums 1+1, 1+1, ...", "select ", "1+1", ", ", " from dual"},
        {"products and quotients", "select ", "a*b/c", " + ", " from t"},
        {"concatenation chain", "select ", "'a'", " || ", " from dual"},
        {"many concatenations", "select ", "a || b", ", ", " from t"},
        {"nested parentheses", "select ", "(", "", " from dual"},
        {"IN list of dates", "select 1 from t where d in (", "'01/02/2024'", ", ", ")"},
        {"IN list of numbers", "select 1 from t where d in (", "12345", ", ", ")"},
        {"date comparisons", "select 1 from t where ", "d = '01/02/2024'", " or ", ""},
        {"between dates", "select 1 from t where ", "d between '01/02/2024' and '02/02/2024'", " or ", ""},
        {"sysdate list", "select ", "sysdate", ", ", " from dual"},
        {"package calls", "select ", "dorvel.pkg_dorvel.get_empresa", ", ", " from dual"},
        {"order by list", "select a from t order by ", "a desc", ", ", ""},
        {"outer joins", "select 1 from a, b where ", "a.x = b.x(+)", " and ", ""},
        {"case operands", "select ", "case when a = 1 then 2 end", " + ", " from t"},
        {"signs", "select ", "-", " ", "1 from dual"},
        {"decode calls", "select ", "decode(a, 1, 'x', 'y')", ", ", " from t"},
        {"subqueries in FROM", "select 1 from ", "(select 1 from dual)", ", ", ""},
        {"FROM words", "select 1 ", "from", " ", " t"},
        {"literals compared", "select 1 from t where ", "'01/02/2024'", " = ", ""},
        {"nvl calls", "select ", "nvl(a, 0)", " + ", " from t"},
    };
    std::printf("%-26s %-9s %10s %10s %10s %10s   %s\n", "shape", "engine", "8 KB ms", "16 KB ms", "32 KB ms",
                "64 KB ms", "x2 (64/32)");
    for (const Shape& shape : shapes)
        if (std::string(shape.name).find(only) != std::string::npos)
            printGrowth(
                shape.name, [&](int k) { return build(shape, std::size_t(8192) << k); }, 4, embedded, server);
    const struct {
        const char* name;
        std::string (*build)(int);
    } outerJoins[] = {{"(+) conditions, one table", conditionsOnOneTable},
                      {"(+) one table each", oneTablePerCondition}};
    std::printf("\n%-26s %-9s %10s %10s %10s %10s %10s   %s\n", "shape", "engine", "1000 ms", "2000 ms", "4000 ms",
                "8000 ms", "16000 ms", "x2 (16000/8000)");
    for (const auto& shape : outerJoins)
        if (std::string(shape.name).find(only) != std::string::npos)
            printGrowth(
                shape.name, [&](int k) { return shape.build(1000 << k); }, 5, embedded, server);
    if (std::string("flat sum d + 1 - 1 ...").find(only) != std::string::npos) {
        std::printf("\n%-26s %-9s %10s %10s %10s %10s %10s   %s\n", "shape", "engine", "1000 ms", "2000 ms", "4000 ms",
                    "8000 ms", "16000 ms", "x2 (16000/8000)");
        printGrowth(
            "flat sum d + 1 - 1 ...", [](int k) { return flatSum(1000 << k); }, 5, embedded, server);
        printEmbeddedRuns(embedded, 5);
    }
    std::printf("r: refused with the dialect's error; e: the embedded engine failed to run it\n");
    return 0;
}
