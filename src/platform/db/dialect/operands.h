#pragma once
#include "platform/db/dialect/sql_tree.h"

#include <string_view>

namespace platform::db::dialect {

// The operands of SQL's operators, found in the nodes of one nesting level.
// An operand is a primary: a literal, a placeholder, a dotted name, a call
// with its parentheses, a parenthesised expression or CASE ... END, with
// any unary signs before it. `op` names the operator in error messages.

// A word after which a parenthesis opens an expression, not a call's
// arguments, and after which + and - are signs.
bool isKeyword(const Node& n);
// Whether a node can end an operand (so that a following + or - is binary).
bool endsOperand(const Node& n);
bool isOperator(const Node& n, std::string_view text);
bool isComment(const Node& n);

// The first node of the operand whose last significant node is k.
std::size_t operandStart(const Nodes& nodes, std::size_t k, std::string_view op);
// The last node of the operand whose first significant node is j.
std::size_t operandEnd(const Nodes& nodes, std::size_t j, std::string_view op);

// Replaces nodes [first, last] by "function(arguments)", the arguments being
// the node ranges given (moved out of nodes, in order, comments between them
// kept). Returns the index of the function name.
std::size_t replaceByCall(Nodes& nodes, std::string_view function,
                          const std::vector<std::pair<std::size_t, std::size_t>>& arguments);

}  // namespace platform::db::dialect
