#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

// A query text with its parameters found. Outside single-quoted literals and
// double-quoted names a colon followed by a name is a parameter (inside
// comments too: a clause that is switched off doubles its colons to hide
// them; an apostrophe in a comment opens no literal); "::" stands for one
// literal colon. Names match without regard to case and one name, however
// often it occurs, is one parameter.
struct ParsedSql {
    // Parameter names in order of first appearance, as first written.
    std::vector<std::string> names;
    // The text for the engine: each parameter occurrence replaced by "?N"
    // (N its 1-based position in names), each "::" by ":".
    std::string engineText;
};

ParsedSql parseParameters(std::string_view sql);

bool sameName(std::string_view a, std::string_view b);  // ASCII case-insensitive

}  // namespace platform::db
