/*
 * Mimics two steps a query text goes through before the engine: disabling named optional clauses
 * and turning named parameters into numbered ones. Switching a clause off doubles its colons and
 * the later replacement halves them again, so a :name in a disabled clause stays plain text and
 * takes no parameter number. Hence switchClauseOff must run before replaceParameters.
 */
#include "query_layer.h"

#include <algorithm>
#include <stdexcept>

namespace dialect_test {
namespace {

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    std::string out;
    std::size_t pos = 0;
    for (std::size_t hit; (hit = text.find(from, pos)) != std::string::npos; pos = hit + from.size())
        out += text.substr(pos, hit - pos) + to;
    text = out + text.substr(pos);
}

bool isNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '$' ||
           c == '#';
}

}  // namespace

std::string switchClauseOff(std::string sql, const std::string& name) {
    const std::string start = "/*" + name + "(I)*/", end = "/*" + name + "(F)*/";
    // Each pass rewrites the (I) and (F) markers it found to (R), so the next search moves on to
    // another region and the loop ends when none is left.
    for (;;) {
        const std::size_t s = sql.find(start);
        const std::size_t e = sql.find(end);
        if (s == std::string::npos || e == std::string::npos || e < s) return sql;
        std::string region = sql.substr(s, e + end.size() - s);
        replaceAll(region, start, "/*" + name + "(R)");
        replaceAll(region, end, name + "(R)*/");
        replaceAll(region, ":", "::");
        sql = sql.substr(0, s) + region + sql.substr(e + end.size());
    }
}

EngineText replaceParameters(const std::string& sql) {
    EngineText out;
    for (std::size_t i = 0; i < sql.size();) {
        const char c = sql[i];
        // Literals are copied whole, colons included. A doubled quote inside one reads as two
        // adjacent literals, which gives the same text; an unclosed literal runs to the end.
        if (c == '\'') {
            const std::size_t close = sql.find('\'', i + 1);
            const std::size_t stop = close == std::string::npos ? sql.size() : close + 1;
            out.sql += sql.substr(i, stop - i);
            i = stop;
        } else if (c == ':' && i + 1 < sql.size() && sql[i + 1] == ':') {
            out.sql += ':';
            i += 2;
        } else if (c == ':' && i + 1 < sql.size() && isNameChar(sql[i + 1])) {
            std::size_t j = i + 1;
            while (j < sql.size() && isNameChar(sql[j])) ++j;
            std::string name = sql.substr(i + 1, j - i - 1);
            std::transform(name.begin(), name.end(), name.begin(),
                           [](unsigned char ch) { return char(std::tolower(ch)); });
            auto it = std::find(out.names.begin(), out.names.end(), name);
            if (it == out.names.end()) it = out.names.insert(out.names.end(), name);
            // The text ":a, :B, :A" becomes "?1, ?2, ?1", since names are lower-cased before the
            // look-up.
            out.sql += "?" + std::to_string(it - out.names.begin() + 1);
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

}  // namespace dialect_test
