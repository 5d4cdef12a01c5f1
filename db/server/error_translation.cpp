/*
 * Looks for a readable message in two stages: first among the LIKE patterns kept in the database,
 * then inside the technical text itself. The second stage runs only when no pattern matches, and
 * an empty result means that neither found anything.
 */
#include "db/server/error_translation.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <cctype>

namespace dorvel::embedded {

using platform::db::sqlite::Statement;

namespace {

// "ORA-20001: Cliente bloqueado\nORA-06512: at line 1" -> "Cliente bloqueado".
std::optional<std::string> applicationErrorText(const std::string& technical) {
    for (auto at = technical.find("ORA-20"); at != std::string::npos; at = technical.find("ORA-20", at + 1)) {
        const std::size_t digits = at + 6;
        // Three digits, the colon and one more character must still fit. For "ORA-20001:" digits
        // is 6 and the size 10, so 11 > 10 ends the search; a later match would have even less
        // room.
        if (digits + 5 > technical.size()) break;
        if (!std::isdigit(static_cast<unsigned char>(technical[digits])) ||
            !std::isdigit(static_cast<unsigned char>(technical[digits + 1])) ||
            !std::isdigit(static_cast<unsigned char>(technical[digits + 2])) || technical[digits + 3] != ':')
            continue;
        std::size_t begin = digits + 4;
        while (begin < technical.size() && technical[begin] == ' ') ++begin;
        const std::size_t end = technical.find_first_of("\r\n", begin);
        std::string text = technical.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.pop_back();
        // A code followed by blanks alone is passed over, and the search goes on to the next one.
        if (!text.empty()) return text;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> translateErrorMessage(sqlite3* db, const std::string& technical) {
    // Letter case is ignored whatever the connection's case_sensitive_like says.
    Statement match(db,
                    "SELECT mensagem FROM dorvel.mensagem_erro WHERE lower(?1) LIKE lower(padrao) "
                    "ORDER BY prioridade, chave LIMIT 1");
    match.bind(1, technical);
    if (match.step()) return match.text(0);
    return applicationErrorText(technical);
}

}  // namespace dorvel::embedded
