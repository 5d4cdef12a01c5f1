#include "platform/db/dialect/concat_rewrite.h"

#include "platform/db/dialect/dialect_error.h"

#include <array>
#include <string_view>

namespace platform::db::dialect {
namespace {

// Words after which a parenthesis opens an expression, not a call's
// arguments, and after which + and - are signs.
constexpr std::array<std::string_view, 38> kKeywords = {
    "select", "from",    "where",  "and",    "or",       "not",   "in",     "exists", "then",  "else",
    "when",   "case",    "on",     "by",     "as",       "is",    "like",   "between", "distinct", "all",
    "any",    "some",    "union",  "intersect", "minus", "except", "return", "values", "into",  "having",
    "using",  "set",     "prior",  "escape", "with",     "begin", "join",   "over"};

bool isKeyword(const Node& n)
{
    if (n.kind != TokenKind::Identifier) return false;
    for (std::string_view k : kKeywords)
        if (n.isWord(k)) return true;
    return false;
}

bool isNameNode(const Node& n) { return n.kind == TokenKind::Identifier || n.kind == TokenKind::QuotedIdentifier; }

bool isConcat(const Node& n) { return n.kind == TokenKind::Operator && n.text == "||"; }

bool isSign(const Node& n) { return n.kind == TokenKind::Operator && (n.text == "+" || n.text == "-"); }

// Whether a node can end an operand (so that a following + or - is binary).
bool endsOperand(const Node& n)
{
    switch (n.kind) {
    case TokenKind::String:
    case TokenKind::Number:
    case TokenKind::Placeholder:
    case TokenKind::QuotedIdentifier:
    case TokenKind::OpenParen:
        return true;
    case TokenKind::Identifier:
        return !isKeyword(n);
    default:
        return false;
    }
}

DialectError missingOperand()
{
    return DialectError("An operand of || is missing or is not a value, a name, a call or a parenthesised expression.");
}

std::size_t nameChainStart(const Nodes& nodes, std::size_t k)
{
    while (k >= 2 && nodes[k - 1].kind == TokenKind::Dot && isNameNode(nodes[k - 2])) k -= 2;
    return k;
}

std::size_t nameChainEnd(const Nodes& nodes, std::size_t k)
{
    while (k + 2 < nodes.size() && nodes[k + 1].kind == TokenKind::Dot && isNameNode(nodes[k + 2])) k += 2;
    return k;
}

// CASE ... END: the matching END after a CASE, or the matching CASE before an END.
std::size_t matchingEnd(const Nodes& nodes, std::size_t caseIndex)
{
    int depth = 0;
    for (std::size_t i = caseIndex; i < nodes.size(); ++i) {
        if (nodes[i].isWord("case")) ++depth;
        if (nodes[i].isWord("end") && --depth == 0) return i;
    }
    throw DialectError("CASE without END in an operand of ||.");
}

std::size_t matchingCase(const Nodes& nodes, std::size_t endIndex)
{
    int depth = 0;
    for (std::size_t i = endIndex + 1; i-- > 0;) {
        if (nodes[i].isWord("end")) ++depth;
        if (nodes[i].isWord("case") && --depth == 0) return i;
    }
    throw DialectError("END without CASE in an operand of ||.");
}

// The first node of the operand whose last significant node is k.
std::size_t operandStart(const Nodes& nodes, std::size_t k)
{
    const Node& n = nodes[k];
    std::size_t start = k;
    if (n.isGroup()) {
        const std::size_t p = previousSignificant(nodes, k);
        if (p != npos && isNameNode(nodes[p]) && !isKeyword(nodes[p])) start = nameChainStart(nodes, p);
    } else if (n.isWord("end")) {
        start = matchingCase(nodes, k);
    } else if (n.kind == TokenKind::String) {
        const std::size_t p = previousSignificant(nodes, k);
        if (p != npos && (nodes[p].isWord("date") || nodes[p].isWord("timestamp"))) start = p;
    } else if (n.kind == TokenKind::Number || n.kind == TokenKind::Placeholder) {
        start = k;
    } else if (isNameNode(n) && !isKeyword(n)) {
        start = nameChainStart(nodes, k);
    } else {
        throw missingOperand();
    }
    for (;;) {
        const std::size_t sign = previousSignificant(nodes, start);
        if (sign == npos || !isSign(nodes[sign])) break;
        const std::size_t before = previousSignificant(nodes, sign);
        if (before != npos && endsOperand(nodes[before])) break;
        start = sign;
    }
    return start;
}

// The last node of the operand whose first significant node is j.
std::size_t operandEnd(const Nodes& nodes, std::size_t j)
{
    while (isSign(nodes[j])) {
        j = nextSignificant(nodes, j + 1);
        if (j == npos) throw missingOperand();
    }
    const Node& n = nodes[j];
    if (n.isGroup() || n.kind == TokenKind::Number || n.kind == TokenKind::Placeholder || n.kind == TokenKind::String)
        return j;
    if (n.isWord("case")) return matchingEnd(nodes, j);
    if (!isNameNode(n) || isKeyword(n)) throw missingOperand();
    const std::size_t last = nameChainEnd(nodes, j);
    const std::size_t next = nextSignificant(nodes, last + 1);
    if (next != npos && nodes[next].isGroup()) return next;
    if (next != npos && nodes[next].kind == TokenKind::String && last == j && (n.isWord("date") || n.isWord("timestamp")))
        return next;
    return last;
}

bool isComment(const Node& n) { return n.kind == TokenKind::LineComment || n.kind == TokenKind::BlockComment; }

}  // namespace

void rewriteConcatenation(Nodes& nodes)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!isConcat(nodes[i])) continue;
        const std::size_t leftEnd = previousSignificant(nodes, i);
        if (leftEnd == npos) throw missingOperand();
        const std::size_t chainStart = operandStart(nodes, leftEnd);

        // Operand spans [first, last], in order.
        std::vector<std::pair<std::size_t, std::size_t>> operands{{chainStart, leftEnd}};
        std::size_t op = i;
        for (;;) {
            const std::size_t first = nextSignificant(nodes, op + 1);
            if (first == npos) throw missingOperand();
            const std::size_t last = operandEnd(nodes, first);
            operands.emplace_back(first, last);
            const std::size_t next = nextSignificant(nodes, last + 1);
            if (next == npos || !isConcat(nodes[next])) break;
            op = next;
        }

        Nodes arguments;
        for (std::size_t k = 0; k < operands.size(); ++k) {
            if (k > 0) {
                arguments.push_back(Node::leaf(TokenKind::Comma, ","));
                arguments.push_back(Node::leaf(TokenKind::Whitespace, " "));
            }
            for (std::size_t n = operands[k].first; n <= operands[k].second; ++n) arguments.push_back(std::move(nodes[n]));
            // Comments between an operand and the next one stay with it.
            if (k + 1 < operands.size())
                for (std::size_t n = operands[k].second + 1; n < operands[k + 1].first; ++n)
                    if (isComment(nodes[n])) arguments.push_back(std::move(nodes[n]));
        }
        const std::size_t chainEnd = operands.back().second;
        nodes.erase(nodes.begin() + std::ptrdiff_t(chainStart + 1), nodes.begin() + std::ptrdiff_t(chainEnd + 1));
        nodes[chainStart] = Node::leaf(TokenKind::Identifier, "ora_concat");
        nodes.insert(nodes.begin() + std::ptrdiff_t(chainStart + 1), Node::group(std::move(arguments)));
        i = chainStart + 1;
    }
    for (Node& n : nodes)
        if (n.isGroup()) rewriteConcatenation(n.children);
}

}  // namespace platform::db::dialect
