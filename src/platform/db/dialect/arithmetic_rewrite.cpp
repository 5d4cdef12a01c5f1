#include "platform/db/dialect/arithmetic_rewrite.h"

#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/operands.h"

namespace platform::db::dialect {
namespace {

bool isMultiplicative(const Node& n) { return isOperator(n, "*") || isOperator(n, "/"); }

DialectError missing(std::string_view op)
{
    return DialectError("An operand of " + std::string(op) + " is missing.");
}

// The first node of the run of * and / whose last operand ends at k.
std::size_t termStart(const Nodes& nodes, std::size_t k, std::string_view op)
{
    std::size_t start = operandStart(nodes, k, op);
    for (;;) {
        const std::size_t p = previousSignificant(nodes, start);
        if (p == npos || !isMultiplicative(nodes[p])) return start;
        const std::size_t before = previousSignificant(nodes, p);
        if (before == npos) throw missing(nodes[p].text);
        start = operandStart(nodes, before, op);
    }
}

// The last node of the run of * and / whose first operand starts at j.
std::size_t termEnd(const Nodes& nodes, std::size_t j, std::string_view op)
{
    std::size_t end = operandEnd(nodes, j, op);
    for (;;) {
        const std::size_t n = nextSignificant(nodes, end + 1);
        if (n == npos || !isMultiplicative(nodes[n])) return end;
        const std::size_t after = nextSignificant(nodes, n + 1);
        if (after == npos) throw missing(nodes[n].text);
        end = operandEnd(nodes, after, op);
    }
}

bool hasOperator(const Nodes& nodes, std::initializer_list<std::string_view> operators)
{
    for (const Node& n : nodes)
        for (std::string_view op : operators)
            if (isOperator(n, op)) return true;
    return false;
}

// One operator and its operands while a level is rebuilt: the left operand
// is out[leftStart, leftEnd], the tail of the new level (so a chain nests to
// the left, as the server evaluates it); the operator stands at nodes[at]
// and the right operand is nodes[rightFirst, rightEnd], ahead in the old one.
struct Operation {
    std::size_t leftStart, leftEnd, at, rightFirst, rightEnd;
};

void rewriteLevel(Nodes& nodes, std::size_t depth);

// Appends "function(left, right)" to out in place of the operation. An
// operand moved in whole may be a CASE ... END whose operators the sweep
// passed over (CASE is no group): they are rewritten inside the call, one
// level deeper.
void appendCall(Nodes& out, Nodes& nodes, const Operation& op, std::string_view function, std::size_t depth)
{
    CallBuilder call(function);
    call.operand(out, op.leftStart, op.leftEnd);
    call.commentsAmong(out, op.leftEnd + 1, out.size());
    call.commentsAmong(nodes, op.at + 1, op.rightFirst);
    call.operand(nodes, op.rightFirst, op.rightEnd);
    out.resize(op.leftStart);
    Node& made = call.appendTo(out);
    if (hasCase(made.children)) {
        rewriteLevel(made.children, depth + 1);
        made.measure();
    }
    requireDepth(made);
}

void rewriteDivisions(Nodes& nodes, std::size_t depth)
{
    if (!hasOperator(nodes, {"/"})) return;
    Nodes out;
    out.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!isOperator(nodes[i], "/")) {
            out.push_back(std::move(nodes[i]));
            continue;
        }
        const std::size_t leftEnd = previousSignificant(out, out.size());
        const std::size_t rightFirst = nextSignificant(nodes, i + 1);
        if (leftEnd == npos || rightFirst == npos) throw missing("/");
        // Divisions to the left are calls by now, so the run holds only *.
        const std::size_t leftStart = termStart(out, leftEnd, "/");
        const std::size_t rightEnd = operandEnd(nodes, rightFirst, "/");
        appendCall(out, nodes, {leftStart, leftEnd, i, rightFirst, rightEnd}, "ora_div", depth);
        i = rightEnd;
    }
    nodes = std::move(out);
}

void rewriteSums(Nodes& nodes, std::size_t depth)
{
    if (!hasOperator(nodes, {"+", "-"})) return;
    Nodes out;
    out.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const bool plus = isOperator(nodes[i], "+");
        const bool additive = plus || isOperator(nodes[i], "-");
        const std::size_t leftEnd = additive ? previousSignificant(out, out.size()) : npos;
        if (leftEnd == npos || !endsOperand(out[leftEnd])) {  // not + or -, or a sign
            out.push_back(std::move(nodes[i]));
            continue;
        }
        const std::size_t rightFirst = nextSignificant(nodes, i + 1);
        if (rightFirst == npos) throw missing(nodes[i].text);
        const std::size_t leftStart = termStart(out, leftEnd, nodes[i].text);
        const std::size_t rightEnd = termEnd(nodes, rightFirst, nodes[i].text);
        appendCall(out, nodes, {leftStart, leftEnd, i, rightFirst, rightEnd}, plus ? "ora_add" : "ora_sub", depth);
        i = rightEnd;
    }
    nodes = std::move(out);
}

// The operators of one level, its groups done; depth counts the CASE ... END
// operands this level lies in.
void rewriteLevel(Nodes& nodes, std::size_t depth)
{
    requireCaseOperandNesting(depth);
    rewriteDivisions(nodes, depth);
    rewriteSums(nodes, depth);
}

}  // namespace

void rewriteArithmetic(Nodes& nodes)
{
    for (Node& n : nodes)
        if (n.isGroup()) {
            rewriteArithmetic(n.children);
            n.measure();  // its content may nest deeper now
        }
    rewriteLevel(nodes, 0);
}

}  // namespace platform::db::dialect
