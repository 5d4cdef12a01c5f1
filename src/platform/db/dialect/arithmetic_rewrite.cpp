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

void rewriteDivisions(Nodes& nodes)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!isOperator(nodes[i], "/")) continue;
        const std::size_t leftEnd = previousSignificant(nodes, i);
        const std::size_t rightFirst = nextSignificant(nodes, i + 1);
        if (leftEnd == npos || rightFirst == npos) throw missing("/");
        // Divisions to the left are calls by now, so the run holds only *.
        const std::size_t leftStart = termStart(nodes, leftEnd, "/");
        const std::size_t rightEnd = operandEnd(nodes, rightFirst, "/");
        i = replaceByCall(nodes, "ora_div", {{leftStart, leftEnd}, {rightFirst, rightEnd}});
    }
}

void rewriteSums(Nodes& nodes)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const bool plus = isOperator(nodes[i], "+");
        if (!plus && !isOperator(nodes[i], "-")) continue;
        const std::size_t leftEnd = previousSignificant(nodes, i);
        if (leftEnd == npos || !endsOperand(nodes[leftEnd])) continue;  // a sign
        const std::size_t rightFirst = nextSignificant(nodes, i + 1);
        if (rightFirst == npos) throw missing(nodes[i].text);
        const std::size_t leftStart = termStart(nodes, leftEnd, nodes[i].text);
        const std::size_t rightEnd = termEnd(nodes, rightFirst, nodes[i].text);
        i = replaceByCall(nodes, plus ? "ora_add" : "ora_sub", {{leftStart, leftEnd}, {rightFirst, rightEnd}});
    }
}

}  // namespace

void rewriteArithmetic(Nodes& nodes)
{
    for (Node& n : nodes)
        if (n.isGroup()) rewriteArithmetic(n.children);
    rewriteDivisions(nodes);
    rewriteSums(nodes);
}

}  // namespace platform::db::dialect
