/*
 * Finds where an operand begins and ends among the sibling nodes of one level, and assembles
 * function calls from such operands. operandStart walks left from an operand's last node and
 * operandEnd walks right from its first; both take in dotted names, call parentheses, CASE ... END
 * and unary signs, and throw DialectError where no operand fits. CallBuilder then moves the spans
 * found into an argument list, so its source nodes must not be read again.
 */
#include "platform/db/dialect/operands.h"

#include "platform/core/message_language.h"
#include "platform/db/dialect/dialect_error.h"

#include <array>
#include <string>

namespace platform::db::dialect {
namespace {

// END is not in the list, so endsOperand accepts it and the + in CASE ... END + 1 is binary. CASE
// is in it, so operandEnd has to test for CASE before it refuses keywords.
constexpr std::array<std::string_view, 38> kKeywords = {
    "select", "from", "where", "and",       "or",    "not",    "in",     "exists",  "then",     "else",
    "when",   "case", "on",    "by",        "as",    "is",     "like",   "between", "distinct", "all",
    "any",    "some", "union", "intersect", "minus", "except", "return", "values",  "into",     "having",
    "using",  "set",  "prior", "escape",    "with",  "begin",  "join",   "over"};

bool isSign(const Node& n) { return isOperator(n, "+") || isOperator(n, "-"); }

// Each Message holds its text in Portuguese, Spanish and English, in that order, with %1 standing
// for the value passed to say.
constexpr Message kOperandNotAValue{
    "Falta um operando de %1, ou ele não é um valor, um nome, uma chamada ou uma expressão entre parênteses.",
    "Falta un operando de %1, o no es un valor, un nombre, una llamada ni una expresión entre paréntesis.",
    "An operand of %1 is missing or is not a value, a name, a call or a parenthesised expression."};
constexpr Message kCaseWithoutEnd{"CASE sem END em um operando de %1.", "CASE sin END en un operando de %1.",
                                  "CASE without END in an operand of %1."};
constexpr Message kEndWithoutCase{"END sem CASE em um operando de %1.", "END sin CASE en un operando de %1.",
                                  "END without CASE in an operand of %1."};
constexpr Message kCaseOperandsTooDeep{
    "O texto SQL aninha operandos CASE ... END de operadores com mais de %1 níveis; simplifique o comando",
    "El texto SQL anida operandos CASE ... END de operadores con más de %1 niveles; simplifique la sentencia",
    "The SQL text nests CASE ... END operands of operators more than %1 deep; simplify the statement"};
constexpr Message kOperandMissing{"Falta um operando de %1.", "Falta un operando de %1.",
                                  "An operand of %1 is missing."};

DialectError missingOperand(std::string_view op) { return DialectError(say(kOperandNotAValue, {op})); }

// Parts must touch their dots: a blank node in between ends the chain. In a.b.c, k goes from 4 to
// 2 to 0.
std::size_t nameChainStart(const Nodes& nodes, std::size_t k) {
    while (k >= 2 && nodes[k - 1].kind == TokenKind::Dot && nodes[k - 2].isName()) k -= 2;
    return k;
}

std::size_t nameChainEnd(const Nodes& nodes, std::size_t k) {
    while (k + 2 < nodes.size() && nodes[k + 1].kind == TokenKind::Dot && nodes[k + 2].isName()) k += 2;
    return k;
}

// CASE ... END: the matching END after a CASE, or the matching CASE before an END.
std::size_t matchingEnd(const Nodes& nodes, std::size_t caseIndex, std::string_view op) {
    // Inner CASE ... END pairs raise and lower depth, so the END returned is the one that brings
    // it back to 0. The count starts at caseIndex itself, which makes depth 1 at once.
    int depth = 0;
    for (std::size_t i = caseIndex; i < nodes.size(); ++i) {
        if (nodes[i].isWord("case")) ++depth;
        if (nodes[i].isWord("end") && --depth == 0) return i;
    }
    throw DialectError(say(kCaseWithoutEnd, {op}));
}

std::size_t matchingCase(const Nodes& nodes, std::size_t endIndex, std::string_view op) {
    int depth = 0;
    // Starts at endIndex itself and still visits index 0, although the index is unsigned.
    for (std::size_t i = endIndex + 1; i-- > 0;) {
        if (nodes[i].isWord("end")) ++depth;
        if (nodes[i].isWord("case") && --depth == 0) return i;
    }
    throw DialectError(say(kEndWithoutCase, {op}));
}

}  // namespace

DialectError operandMissing(std::string_view op) { return DialectError(say(kOperandMissing, {op})); }

bool isKeyword(const Node& n) {
    if (n.kind != TokenKind::Identifier) return false;
    for (std::string_view k : kKeywords)
        if (n.isWord(k)) return true;
    return false;
}

bool isOperator(const Node& n, std::string_view text) { return n.kind == TokenKind::Operator && n.text == text; }

bool isComment(const Node& n) { return n.kind == TokenKind::LineComment || n.kind == TokenKind::BlockComment; }

bool endsOperand(const Node& n) {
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

std::size_t operandStart(const Nodes& nodes, std::size_t k, std::string_view op) {
    const Node& n = nodes[k];
    std::size_t start = k;
    if (n.isGroup()) {
        // A name before the group makes it a call, even with blanks in between. After a keyword
        // such as IN the group stands alone.
        const std::size_t p = previousSignificant(nodes, k);
        if (p != npos && nodes[p].isName() && !isKeyword(nodes[p])) start = nameChainStart(nodes, p);
    } else if (n.isWord("end")) {
        start = matchingCase(nodes, k, op);
    } else if (n.kind == TokenKind::String) {
        const std::size_t p = previousSignificant(nodes, k);
        // Takes in the word of DATE '2024-01-01', so the typed literal moves as one operand.
        if (p != npos && (nodes[p].isWord("date") || nodes[p].isWord("timestamp"))) start = p;
    } else if (n.kind == TokenKind::Number || n.kind == TokenKind::Placeholder) {
        start = k;
    } else if (n.isName() && !isKeyword(n)) {
        start = nameChainStart(nodes, k);
    } else {
        throw missingOperand(op);
    }
    // A sign belongs to the operand only if nothing before it ends another operand. In a - -b,
    // starting from b, the second minus is taken in; the first follows a, so it is binary and
    // stops the loop.
    for (;;) {
        const std::size_t sign = previousSignificant(nodes, start);
        if (sign == npos || !isSign(nodes[sign])) break;
        const std::size_t before = previousSignificant(nodes, sign);
        if (before != npos && endsOperand(nodes[before])) break;
        start = sign;
    }
    return start;
}

std::size_t operandEnd(const Nodes& nodes, std::size_t j, std::string_view op) {
    // Skips unary signs; a text that ends after them has no operand.
    while (isSign(nodes[j])) {
        j = nextSignificant(nodes, j + 1);
        if (j == npos) throw missingOperand(op);
    }
    const Node& n = nodes[j];
    if (n.isGroup() || n.kind == TokenKind::Number || n.kind == TokenKind::Placeholder || n.kind == TokenKind::String)
        return j;
    if (n.isWord("case")) return matchingEnd(nodes, j, op);
    if (!n.isName() || isKeyword(n)) throw missingOperand(op);
    const std::size_t last = nameChainEnd(nodes, j);
    const std::size_t next = nextSignificant(nodes, last + 1);
    // Blanks may separate a name from its parentheses, so the search skips them; the group then
    // closes the operand.
    if (next != npos && nodes[next].isGroup()) return next;
    // last == j limits this to the bare word DATE or TIMESTAMP; a dotted name that begins with it
    // does not take the string.
    if (next != npos && nodes[next].kind == TokenKind::String && last == j &&
        (n.isWord("date") || n.isWord("timestamp")))
        return next;
    return last;
}

void requireCaseOperandNesting(std::size_t depth) {
    if (depth > kMaxCaseOperandNesting)
        throw DialectError(say(kCaseOperandsTooDeep, {std::to_string(kMaxCaseOperandNesting)}));
}

bool hasCase(const Nodes& nodes) {
    // Looks at this level only; a CASE inside parentheses belongs to a child group and is not
    // found.
    for (const Node& n : nodes)
        if (n.isWord("case")) return true;
    return false;
}

void CallBuilder::operand(Nodes& from, std::size_t first, std::size_t last) {
    // A flag is used and not arguments_.empty(), because comments may already be in the list
    // before the first operand and must not bring a comma with them.
    if (hasOperand_) {
        arguments_.push_back(Node::leaf(TokenKind::Comma, ","));
        arguments_.push_back(Node::leaf(TokenKind::Whitespace, " "));
    }
    hasOperand_ = true;
    arguments_.reserve(arguments_.size() + (last - first + 1));
    for (std::size_t n = first; n <= last; ++n) arguments_.push_back(std::move(from[n]));
}

void CallBuilder::commentsAmong(Nodes& from, std::size_t first, std::size_t end) {
    for (std::size_t n = first; n < end; ++n)
        if (isComment(from[n])) arguments_.push_back(std::move(from[n]));
}

Node& CallBuilder::appendTo(Nodes& out) {
    // The group is pushed last, so out.back() is the group and not the name. The reference holds
    // only until out grows again.
    out.push_back(Node::leaf(TokenKind::Identifier, function_));
    out.push_back(Node::group(std::move(arguments_)));
    // Leaves the builder empty, so it could gather another call of the same function.
    arguments_.clear();
    hasOperand_ = false;
    return out.back();
}

}  // namespace platform::db::dialect
