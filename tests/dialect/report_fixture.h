#pragma once
#include <string>

namespace dialect_test {

// The tables and columns that the loading-traceability report query reads,
// in their schemas, filled with a small data set:
// - company 1 has manifests 7001 (seal L-01) and 7002 (seal L-02); company 2
//   has manifest 7003, billed inside the period;
// - manifest 7001: orders billed 01/12/2026 and 05/12/2026; manifest 7002:
//   one order billed 20/12/2026 and one 03/01/2027 (outside December);
// - traced lots (branch one): the supplier's SIF when the traced item has
//   none, no SIF when the reception's supplier does not exist, the lot's
//   printing date when the traced item has no production date, the
//   reception's certificate when the item has none, a reception without
//   slaughter traceability (left out);
// - untraced lots (branch two): SIF of the production table item or, failing
//   it, of the lot; with and without reception, with and without a traced
//   item of the same product; reception 100 holds two traced items of
//   product 10 (200 and 204), and its untraced lot of that product must
//   count once, attached to the lower one;
// - product 1001 in manifest 7001 has lots in both branches (production
//   dates 18/11 to 25/11 traced, 28/11 untraced);
// - a lot whose order item has no weight; three lots of one group.
// Weights are binary fractions so that sums are exact in any order.
const char* reportFixtureSql();

// The report query written by hand in SQLite's own dialect: ANSI joins,
// coalesce, CASE and CAST instead of NVL, DECODE, TO_CHAR and (+). filters
// is appended to both branches' WHERE, as the optional clauses would be;
// ?1 is the company.
std::string handWrittenReportQuery(const std::string& filters);

}  // namespace dialect_test
