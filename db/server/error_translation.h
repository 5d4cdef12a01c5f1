#pragma once
// Turns a technical error text into the message a user reads.

#include <sqlite3.h>

#include <optional>
#include <string>

namespace dorvel::embedded {

// The message of the first matching row of dorvel.mensagem_erro (by priority);
// otherwise, for an application error "ORA-20nnn: text", that text; otherwise none.
std::optional<std::string> translateErrorMessage(sqlite3* db, const std::string& technical);

}  // namespace dorvel::embedded
