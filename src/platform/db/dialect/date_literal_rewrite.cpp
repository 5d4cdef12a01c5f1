#include "platform/db/dialect/date_literal_rewrite.h"

#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/operands.h"
#include "platform/db/dialect/oracle_formats.h"

#include <array>
#include <optional>
#include <utility>

namespace platform::db::dialect {
namespace {

using OperandSpan = std::pair<std::size_t, std::size_t>;

bool isComparison(const Node& n) {
    static constexpr std::array<std::string_view, 8> kOperators = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
    if (n.kind != TokenKind::Operator) return false;
    for (std::string_view op : kOperators)
        if (n.text == op) return true;
    return false;
}

bool isDateLiteral(const Node& n) {
    return n.kind == TokenKind::String && n.text.size() >= 2 &&
           isoFromSessionDate(n.text.substr(1, n.text.size() - 2)).has_value();
}

// The operand that ends at k, or nothing when k ends none.
std::optional<OperandSpan> operandEndingAt(const Nodes& nodes, std::size_t k) {
    if (k == npos || !endsOperand(nodes[k])) return std::nullopt;
    try {
        return OperandSpan{operandStart(nodes, k, "a comparison"), k};
    } catch (const DialectError&) {
        return std::nullopt;
    }
}

std::optional<OperandSpan> operandStartingAt(const Nodes& nodes, std::size_t j) {
    if (j == npos) return std::nullopt;
    try {
        return OperandSpan{j, operandEnd(nodes, j, "a comparison")};
    } catch (const DialectError&) {
        return std::nullopt;
    }
}

// The value before "[NOT] BETWEEN" or "[NOT] IN" at index keyword.
std::optional<OperandSpan> valueBefore(const Nodes& nodes, std::size_t keyword) {
    std::size_t k = previousSignificant(nodes, keyword);
    if (k != npos && nodes[k].isWord("not")) k = previousSignificant(nodes, k);
    return operandEndingAt(nodes, k);
}

Nodes copyOf(const Nodes& nodes, OperandSpan span) {
    return Nodes(nodes.begin() + std::ptrdiff_t(span.first), nodes.begin() + std::ptrdiff_t(span.second + 1));
}

// The value that the literal at nodes[i] meets, if it meets one, while the
// level is rebuilt: what stands before the literal is the tail of out (as
// rewritten so far), what follows it lies ahead in nodes.
std::optional<Nodes> comparedValue(const Nodes& out, const Nodes& nodes, std::size_t i) {
    const std::size_t before = previousSignificant(out, out.size());
    const std::size_t after = nextSignificant(nodes, i + 1);
    std::optional<OperandSpan> value;
    if (before != npos && isComparison(out[before])) {
        value = operandEndingAt(out, previousSignificant(out, before));
    } else if (after != npos && isComparison(nodes[after])) {
        const auto ahead = operandStartingAt(nodes, nextSignificant(nodes, after + 1));
        return ahead ? std::optional<Nodes>(copyOf(nodes, *ahead)) : std::nullopt;
    } else if (before != npos && out[before].isWord("between")) {
        value = valueBefore(out, before);
    } else if (before != npos && out[before].isWord("and")) {
        // The upper end of "value BETWEEN lower AND literal".
        const auto lower = operandEndingAt(out, previousSignificant(out, before));
        if (!lower) return std::nullopt;
        const std::size_t between = previousSignificant(out, lower->first);
        if (between != npos && out[between].isWord("between")) value = valueBefore(out, between);
    }
    // Another literal met first ('d1' = 'd2'): both stay text, as they would
    // through its conversion, and no conversion nests inside another.
    if (!value || out[value->first].isWord("ora_date_literal")) return std::nullopt;
    return copyOf(out, *value);
}

// literal -> ora_date_literal(value, literal), appended to out.
void appendWrapped(Nodes& out, Node literal, Nodes value) {
    value.push_back(Node::leaf(TokenKind::Comma, ","));
    value.push_back(Node::leaf(TokenKind::Whitespace, " "));
    value.push_back(std::move(literal));
    out.push_back(Node::leaf(TokenKind::Identifier, "ora_date_literal"));
    out.push_back(Node::group(std::move(value)));
    requireDepth(out.back());
}

// value [NOT] IN ('d/m/yyyy', ...): the literals of the list that stand alone.
void wrapListLiterals(Nodes& list, const Nodes& compared) {
    Nodes out;
    out.reserve(list.size());
    for (std::size_t k = 0; k < list.size(); ++k) {
        if (isDateLiteral(list[k])) {
            const std::size_t p = previousSignificant(out, out.size()), q = nextSignificant(list, k + 1);
            const bool alone =
                (p == npos || out[p].kind == TokenKind::Comma) && (q == npos || list[q].kind == TokenKind::Comma);
            if (alone) {
                appendWrapped(out, std::move(list[k]), compared);
                continue;
            }
        }
        out.push_back(std::move(list[k]));
    }
    list = std::move(out);
}

}  // namespace

void rewriteDateLiterals(Nodes& nodes) {
    // The level is rebuilt in one sweep, each literal seeing the level as
    // rewritten before it and as written after it.
    Nodes out;
    out.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.isGroup()) {
            const std::size_t before = previousSignificant(out, out.size());
            if (before != npos && out[before].isWord("in"))
                if (const auto value = valueBefore(out, before)) wrapListLiterals(n.children, copyOf(out, *value));
            rewriteDateLiterals(n.children);
            out.push_back(std::move(n));
            continue;
        }
        if (isDateLiteral(n))
            if (auto value = comparedValue(out, nodes, i)) {
                appendWrapped(out, std::move(n), std::move(*value));
                continue;
            }
        out.push_back(std::move(n));
    }
    nodes = std::move(out);
}

}  // namespace platform::db::dialect
