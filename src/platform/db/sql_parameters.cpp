#include "platform/db/sql_parameters.h"

#include "platform/db/dialect/tokenizer.h"

#include <cctype>

namespace platform::db {
namespace {
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '$' || c == '#' ||
           static_cast<unsigned char>(c) >= 0x80;
}
}  // namespace

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

namespace {
// Finds the parameters of a stretch of text that holds no literal and no
// quoted name.
void scanPlain(std::string_view sql, ParsedSql& result) {
    for (std::size_t i = 0; i < sql.size(); ++i) {
        const char c = sql[i];
        if (c != ':') {
            result.engineText += c;
            continue;
        }
        if (i + 1 < sql.size() && sql[i + 1] == ':') {
            result.engineText += ':';
            ++i;
            continue;
        }
        std::size_t end = i + 1;
        while (end < sql.size() && isNameChar(sql[end])) ++end;
        if (end == i + 1) {  // a lone colon is just a colon
            result.engineText += c;
            continue;
        }
        const std::string_view name = sql.substr(i + 1, end - i - 1);
        std::size_t index = 0;
        while (index < result.names.size() && !sameName(result.names[index], name)) ++index;
        if (index == result.names.size()) result.names.emplace_back(name);
        result.engineText += '?';
        result.engineText += std::to_string(index + 1);
        i = end - 1;
    }
}
}  // namespace

ParsedSql parseParameters(std::string_view sql) {
    using dialect::TokenKind;
    ParsedSql result;
    result.engineText.reserve(sql.size());
    // The tokenizer knows where literals, quoted names and comments begin
    // and end: an apostrophe inside a comment opens no literal.
    std::size_t plainFrom = 0;
    for (const dialect::Token& token : dialect::tokenize(sql)) {
        if (token.kind != TokenKind::String && token.kind != TokenKind::QuotedIdentifier) continue;
        const auto at = std::size_t(token.text.data() - sql.data());
        scanPlain(sql.substr(plainFrom, at - plainFrom), result);
        result.engineText += token.text;
        plainFrom = at + token.text.size();
    }
    scanPlain(sql.substr(plainFrom), result);
    return result;
}

}  // namespace platform::db
