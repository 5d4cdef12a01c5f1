#include "platform/db/dialect/concat_rewrite.h"

#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/operands.h"

namespace platform::db::dialect {

void rewriteConcatenation(Nodes& nodes)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!isOperator(nodes[i], "||")) continue;
        const std::size_t leftEnd = previousSignificant(nodes, i);
        if (leftEnd == npos) throw DialectError("An operand of || is missing.");
        const std::size_t chainStart = operandStart(nodes, leftEnd, "||");

        // Operand spans [first, last], in order.
        std::vector<std::pair<std::size_t, std::size_t>> operands{{chainStart, leftEnd}};
        std::size_t op = i;
        for (;;) {
            const std::size_t first = nextSignificant(nodes, op + 1);
            if (first == npos) throw DialectError("An operand of || is missing.");
            const std::size_t last = operandEnd(nodes, first, "||");
            operands.emplace_back(first, last);
            const std::size_t next = nextSignificant(nodes, last + 1);
            if (next == npos || !isOperator(nodes[next], "||")) break;
            op = next;
        }
        i = replaceByCall(nodes, "ora_concat", operands) + 1;
    }
    for (Node& n : nodes)
        if (n.isGroup()) rewriteConcatenation(n.children);
}

}  // namespace platform::db::dialect
