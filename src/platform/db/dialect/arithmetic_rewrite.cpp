#include "platform/db/dialect/arithmetic_rewrite.h"

#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/operands.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform::db::dialect {
namespace {

bool isMultiplicative(const Node& n) { return isOperator(n, "*") || isOperator(n, "/"); }

// The first node of the run of * and / whose last operand ends at k.
std::size_t termStart(const Nodes& nodes, std::size_t k, std::string_view op) {
    std::size_t start = operandStart(nodes, k, op);
    for (;;) {
        const std::size_t p = previousSignificant(nodes, start);
        if (p == npos || !isMultiplicative(nodes[p])) return start;
        const std::size_t before = previousSignificant(nodes, p);
        if (before == npos) throw operandMissing(nodes[p].text);
        start = operandStart(nodes, before, op);
    }
}

// The last node of the run of * and / whose first operand starts at j.
std::size_t termEnd(const Nodes& nodes, std::size_t j, std::string_view op) {
    std::size_t end = operandEnd(nodes, j, op);
    for (;;) {
        const std::size_t n = nextSignificant(nodes, end + 1);
        if (n == npos || !isMultiplicative(nodes[n])) return end;
        const std::size_t after = nextSignificant(nodes, n + 1);
        if (after == npos) throw operandMissing(nodes[n].text);
        end = operandEnd(nodes, after, op);
    }
}

bool hasOperator(const Nodes& nodes, std::initializer_list<std::string_view> operators) {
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

void rewriteLevel(Nodes& nodes, std::size_t depth, TextArena& arena);

// Appends "function(left, right)" to out in place of the operation. An
// operand moved in whole may be a CASE ... END whose operators the sweep
// passed over (CASE is no group): they are rewritten inside the call, one
// level deeper.
void appendCall(Nodes& out, Nodes& nodes, const Operation& op, std::string_view function, std::size_t depth,
                TextArena& arena) {
    CallBuilder call(function);
    call.operand(out, op.leftStart, op.leftEnd);
    call.commentsAmong(out, op.leftEnd + 1, out.size());
    call.commentsAmong(nodes, op.at + 1, op.rightFirst);
    call.operand(nodes, op.rightFirst, op.rightEnd);
    out.resize(op.leftStart);
    Node& made = call.appendTo(out);
    if (hasCase(made.children)) {
        rewriteLevel(made.children, depth + 1, arena);
        made.measure();
    }
    requireDepth(made);
}

void rewriteDivisions(Nodes& nodes, std::size_t depth, TextArena& arena) {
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
        if (leftEnd == npos || rightFirst == npos) throw operandMissing("/");
        // Divisions to the left are calls by now, so the run holds only *.
        const std::size_t leftStart = termStart(out, leftEnd, "/");
        const std::size_t rightEnd = operandEnd(nodes, rightFirst, "/");
        appendCall(out, nodes, {leftStart, leftEnd, i, rightFirst, rightEnd}, "ora_div", depth, arena);
        i = rightEnd;
    }
    nodes = std::move(out);
}

// SQLite takes at most 127 arguments in a call.
constexpr std::size_t kMaxCallArguments = 127;

// A + or - of a chain and its right operand, nodes[rightFirst, rightEnd].
struct ChainStep {
    std::size_t at, rightFirst, rightEnd;
};

// The operators and right operands of the chain of + and - whose first
// operator stands at nodes[at]: it goes on while a + or - follows a term.
std::vector<ChainStep> chainFrom(const Nodes& nodes, std::size_t at) {
    std::vector<ChainStep> chain;
    for (;;) {
        const std::size_t rightFirst = nextSignificant(nodes, at + 1);
        if (rightFirst == npos) throw operandMissing(nodes[at].text);
        const std::size_t rightEnd = termEnd(nodes, rightFirst, nodes[at].text);
        chain.push_back({at, rightFirst, rightEnd});
        at = nextSignificant(nodes, rightEnd + 1);
        if (at == npos || !(isOperator(nodes[at], "+") || isOperator(nodes[at], "-"))) return chain;
    }
}

// Moves nodes [first, last] of `from` and the comments among [last + 1,
// end) into a new argument.
Nodes argument(Nodes& from, std::size_t first, std::size_t last, std::size_t end) {
    Nodes out(std::make_move_iterator(from.begin() + std::ptrdiff_t(first)),
              std::make_move_iterator(from.begin() + std::ptrdiff_t(last) + 1));
    for (std::size_t n = last + 1; n < end; ++n)
        if (isComment(from[n])) out.push_back(std::move(from[n]));
    return out;
}

Nodes callOf(std::string_view function, std::vector<Nodes>& arguments, std::size_t first, std::size_t end) {
    CallBuilder call(function);
    for (std::size_t k = first; k < end; ++k) call.operand(arguments[k], 0, arguments[k].size() - 1);
    Nodes out;
    call.appendTo(out);
    return out;
}

// Appends "ora_add_sub('+-...', left, right, ...)" to out in place of a
// chain of two or more operators, its left operand out[leftStart, leftEnd].
// A chain longer than a call's arguments hands its operands over in
// ora_terms(...) lists of up to 127, lists of lists beyond that: the calls
// nest one level per 127 times as many operands.
void appendChain(Nodes& out, Nodes& nodes, std::size_t leftStart, std::size_t leftEnd,
                 const std::vector<ChainStep>& chain, std::size_t depth, TextArena& arena) {
    std::vector<Nodes> operands;
    operands.reserve(chain.size() + 1);
    operands.push_back(argument(out, leftStart, leftEnd, out.size()));
    out.resize(leftStart);
    std::string operators = "'";
    for (std::size_t k = 0; k < chain.size(); ++k) {
        for (std::size_t n = chain[k].at + 1; n < chain[k].rightFirst; ++n)
            if (isComment(nodes[n])) operands.back().push_back(std::move(nodes[n]));
        const std::size_t end = k + 1 < chain.size() ? chain[k + 1].at : chain[k].rightEnd + 1;
        operands.push_back(argument(nodes, chain[k].rightFirst, chain[k].rightEnd, end));
        operators += nodes[chain[k].at].text;
    }
    // A CASE ... END operand's own operators, one level deeper.
    for (Nodes& operand : operands)
        if (hasCase(operand)) rewriteLevel(operand, depth + 1, arena);
    while (operands.size() > kMaxCallArguments - 1) {  // the operators' text is an argument too
        std::vector<Nodes> lists;
        lists.reserve(operands.size() / kMaxCallArguments + 1);
        for (std::size_t k = 0; k < operands.size(); k += kMaxCallArguments)
            lists.push_back(callOf("ora_terms", operands, k, std::min(operands.size(), k + kMaxCallArguments)));
        operands = std::move(lists);
    }
    operands.insert(operands.begin(), Nodes{Node::leaf(TokenKind::String, arena.keep(operators + "'"))});
    Nodes call = callOf("ora_add_sub", operands, 0, operands.size());
    requireDepth(call.back());
    for (Node& n : call) out.push_back(std::move(n));
}

void rewriteSums(Nodes& nodes, std::size_t depth, TextArena& arena) {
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
        const std::size_t leftStart = termStart(out, leftEnd, nodes[i].text);
        const std::vector<ChainStep> chain = chainFrom(nodes, i);
        if (chain.size() == 1) {
            const ChainStep& step = chain.front();
            appendCall(out, nodes, {leftStart, leftEnd, i, step.rightFirst, step.rightEnd},
                       plus ? "ora_add" : "ora_sub", depth, arena);
        } else {
            appendChain(out, nodes, leftStart, leftEnd, chain, depth, arena);
        }
        i = chain.back().rightEnd;
    }
    nodes = std::move(out);
}

// The operators of one level, its groups done; depth counts the CASE ... END
// operands this level lies in.
void rewriteLevel(Nodes& nodes, std::size_t depth, TextArena& arena) {
    requireCaseOperandNesting(depth);
    rewriteDivisions(nodes, depth, arena);
    rewriteSums(nodes, depth, arena);
}

}  // namespace

void rewriteArithmetic(Nodes& nodes, TextArena& arena) {
    for (Node& n : nodes)
        if (n.isGroup()) {
            rewriteArithmetic(n.children, arena);
            n.measure();  // its content may nest deeper now
        }
    rewriteLevel(nodes, 0, arena);
}

}  // namespace platform::db::dialect
