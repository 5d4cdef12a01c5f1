#pragma once
#include "platform/db/dialect/dialect_error.h"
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

// The refusal of an operator with no operand on one side.
DialectError operandMissing(std::string_view op);
// The first node of the operand whose last significant node is k.
std::size_t operandStart(const Nodes& nodes, std::size_t k, std::string_view op);
// The last node of the operand whose first significant node is j.
std::size_t operandEnd(const Nodes& nodes, std::size_t j, std::string_view op);

// A CASE ... END operand holds operators of its own that a sweep over its
// level passes by; a rewrite takes them one level deeper, moving the nodes
// of the operand once per level. Refused beyond kMaxCaseOperandNesting
// levels (no real statement comes near) with DialectError.
inline constexpr std::size_t kMaxCaseOperandNesting = 32;
void requireCaseOperandNesting(std::size_t depth);
bool hasCase(const Nodes& nodes);

// "function(a, b, ...)" as a rewrite builds it from operands it moves out of
// a level, one after another, in one sweep: the operands on the left from
// the new level being built, those on the right from the old one.
class CallBuilder {
public:
    explicit CallBuilder(std::string_view function) : function_(function) {}
    // Moves nodes [first, last] of `from` in as the next argument.
    void operand(Nodes& from, std::size_t first, std::size_t last);
    // Moves the comments among nodes [first, end) of `from` in after the
    // last argument; the rest there (blanks, the operator) is left behind.
    void commentsAmong(Nodes& from, std::size_t first, std::size_t end);
    // Appends the function's name and its argument group to out; returns the group.
    Node& appendTo(Nodes& out);

private:
    std::string_view function_;
    Nodes arguments_;
    bool hasOperand_ = false;
};

}  // namespace platform::db::dialect
