#pragma once
#include "platform/db/dialect/sql_tree.h"
#include "platform/db/dialect/tokenizer.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::db::dialect {

// What every target of the adapter reads the same way: the kind of a
// statement, the parts of an anonymous block and of SET ROLE, and the
// server's shorthands that plain SQL spells out.

enum class StatementForm {
    Plain,    // any other statement
    Block,    // BEGIN stmt; ... END;
    SetRole,  // SET ROLE name IDENTIFIED BY password
};

StatementForm formOf(const std::vector<Token>& tokens);

struct RoleRequest {
    std::string role;      // as written, without quotes
    std::string password;  // as written, without quotes
};
// Throws DialectError unless the text is SET ROLE <role> IDENTIFIED BY <password>.
RoleRequest parseSetRole(const std::vector<Token>& tokens);

// One statement of an anonymous block.
struct BlockStatement {
    std::vector<Token> tokens;  // the statement without its ';'
    std::string routine;        // a procedure call's dotted name as written; empty for any other statement
    std::string arguments;      // a call's "(...)" as written, "()" when it has none
};
// The statements of a block, in order; NULL statements are left out. Throws
// DialectError when the block does not end with END;.
std::vector<BlockStatement> splitBlock(const std::vector<Token>& tokens);

// "DELETE table" means "DELETE FROM table" on the server.
void addMissingFrom(Nodes& nodes);

// Helpers of the targets.
bool isWord(const Token& t, std::string_view lowerWord);
std::string sqlLiteral(std::string_view text);  // '...' with quotes doubled
std::string trimmed(const std::string& s);

}  // namespace platform::db::dialect
