#include "platform/db/dialect/oracle_to_sqlite.h"

#include "platform/db/dialect/arithmetic_rewrite.h"
#include "platform/db/dialect/concat_rewrite.h"
#include "platform/db/dialect/date_literal_rewrite.h"
#include "platform/db/dialect/order_nulls_rewrite.h"
#include "platform/db/dialect/outer_join_rewrite.h"
#include "platform/db/dialect/sql_tree.h"
#include "platform/db/dialect/statement_forms.h"
#include "platform/db/dialect/tokenizer.h"

#include <vector>

namespace platform::db::dialect {
namespace {

using Tokens = std::vector<Token>;

std::string translateTokens(const Tokens& tokens, const OracleToSqlite::Config& config) {
    TextArena arena;
    Nodes nodes = buildTree(tokens);
    addMissingFrom(nodes);
    rewriteOuterJoins(nodes);
    rewriteNames(nodes, {config.routines, config.sessionTables, config.sessionSchema, arena});
    rewriteConcatenation(nodes);
    rewriteArithmetic(nodes, arena);
    rewriteDateLiterals(nodes);
    addServerNullOrdering(nodes);
    return write(nodes);
}

std::string translateText(std::string_view sql, const OracleToSqlite::Config& config) {
    return translateTokens(tokenize(sql), config);
}

// SET ROLE name IDENTIFIED BY password -> SELECT ora_set_role('name', 'password').
// Both travel as literals with their quotes doubled, so no password can
// change what the statement does.
std::string translateSetRole(const Tokens& tokens) {
    const RoleRequest request = parseSetRole(tokens);
    return "SELECT ora_set_role(" + sqlLiteral(request.role) + ", " + sqlLiteral(request.password) + ")";
}

// BEGIN stmt; stmt; END; -> "stmt1; stmt2": the statements, translated, one
// after another (see the class comment on how the caller runs them). A
// procedure call becomes "SELECT function(args)".
std::string translateBlock(const Tokens& tokens, const OracleToSqlite::Config& config) {
    std::string out;
    for (const BlockStatement& statement : splitBlock(tokens)) {
        const std::string text =
            statement.routine.empty()
                ? trimmed(translateTokens(statement.tokens, config))
                : trimmed(
                      translateText("SELECT " + routineFunctionName(statement.routine) + statement.arguments, config));
        if (!out.empty()) out += "; ";
        out += text;
    }
    return out.empty() ? "SELECT NULL" : out;
}

}  // namespace

OracleToSqlite::OracleToSqlite(Config config) : config_(std::move(config)) {}

std::string OracleToSqlite::translate(std::string_view sql) const {
    const Tokens tokens = tokenize(sql);
    switch (formOf(tokens)) {
        case StatementForm::Block:
            return translateBlock(tokens, config_);
        case StatementForm::SetRole:
            return translateSetRole(tokens);
        case StatementForm::Plain:
            break;
    }
    return translateTokens(tokens, config_);
}

}  // namespace platform::db::dialect
