#pragma once
#include <set>
#include <string>

namespace platform::db {

// A result column's name as the module reads it, the way the Oracle server
// names it: a name written in double quotes in the statement (quoted holds
// them, without their quotes) keeps its letters; any other name is the
// unquoted name the server folds to upper case. Both engines give their
// columns these names.
std::string serverColumnName(std::string name, const std::set<std::string>& quoted);

}  // namespace platform::db
