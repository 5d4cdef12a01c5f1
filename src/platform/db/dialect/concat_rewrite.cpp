/*
 * Sweeps one level from left to right and turns each chain of || into a single ora_concat call.
 * operandStart finds the first operand in the rebuilt level, operandEnd finds the later ones in
 * the old level, and CallBuilder moves them into the call. Groups are entered only after their own
 * level is finished.
 */
#include "platform/db/dialect/concat_rewrite.h"

#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/operands.h"

namespace platform::db::dialect {

void rewriteConcatenation(Nodes& nodes) {
    bool any = false;
    for (const Node& n : nodes) any = any || isOperator(n, "||");
    if (any) {
        // The level is rebuilt in one sweep: a chain's first operand is the
        // tail of the new level, the others lie ahead in the old one.
        Nodes out;
        out.reserve(nodes.size());
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            if (!isOperator(nodes[i], "||")) {
                out.push_back(std::move(nodes[i]));
                continue;
            }
            const std::size_t leftEnd = previousSignificant(out, out.size());
            if (leftEnd == npos) throw operandMissing("||");
            const std::size_t chainStart = operandStart(out, leftEnd, "||");
            CallBuilder call("ora_concat");
            call.operand(out, chainStart, leftEnd);
            // Comments must be taken before the resize below drops everything from chainStart on.
            call.commentsAmong(out, leftEnd + 1, out.size());
            out.resize(chainStart);
            for (std::size_t op = i;;) {
                const std::size_t first = nextSignificant(nodes, op + 1);
                if (first == npos) throw operandMissing("||");
                const std::size_t last = operandEnd(nodes, first, "||");
                call.commentsAmong(nodes, op + 1, first);
                call.operand(nodes, first, last);
                const std::size_t next = nextSignificant(nodes, last + 1);
                if (next == npos || !isOperator(nodes[next], "||")) {
                    // The outer loop resumes after the chain's last operand, since its nodes have
                    // been moved from.
                    i = last;
                    break;
                }
                call.commentsAmong(nodes, last + 1, next);
                op = next;
            }
            call.appendTo(out);
        }
        nodes = std::move(out);
    }
    // The new argument groups are visited too, which reaches a || inside a CASE ... END operand
    // that the sweep moved whole.
    for (Node& n : nodes)
        if (n.isGroup()) rewriteConcatenation(n.children);
}

}  // namespace platform::db::dialect
