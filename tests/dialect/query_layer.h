#pragma once
#include <string>
#include <vector>

namespace dialect_test {

// What the optional-clause switch does to a query text when it switches the
// clause name off: "/*NAME(I)*/" -> "/*NAME(R)", "/*NAME(F)*/" -> "NAME(R)*/",
// and every ':' between them doubled.
std::string switchClauseOff(std::string sql, const std::string& name);

// What the query layer does before the engine sees a text: each ":name"
// outside single-quoted literals becomes "?N" (N the position of the name,
// matched without regard to case, in order of first appearance) and each
// "::" becomes ":".
struct EngineText {
    std::string sql;
    std::vector<std::string> names;  // lower case
};
EngineText replaceParameters(const std::string& sql);

}  // namespace dialect_test
