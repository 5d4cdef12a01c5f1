#include "platform/db/dialect/date_literal_rewrite.h"

#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/operands.h"
#include "platform/db/dialect/oracle_formats.h"

#include <array>
#include <optional>
#include <utility>

namespace platform::db::dialect {
namespace {

using Span = std::pair<std::size_t, std::size_t>;

bool isComparison(const Node& n)
{
    static constexpr std::array<std::string_view, 8> kOperators = {"=", "<>", "!=", "^=", "<", "<=", ">", ">="};
    if (n.kind != TokenKind::Operator) return false;
    for (std::string_view op : kOperators)
        if (n.text == op) return true;
    return false;
}

bool isDateLiteral(const Node& n)
{
    return n.kind == TokenKind::String && n.text.size() >= 2 &&
           isoFromSessionDate(n.text.substr(1, n.text.size() - 2)).has_value();
}

// The operand that ends at k, or nothing when k ends none.
std::optional<Span> operandEndingAt(const Nodes& nodes, std::size_t k)
{
    if (k == npos || !endsOperand(nodes[k])) return std::nullopt;
    try {
        return Span{operandStart(nodes, k, "a comparison"), k};
    } catch (const DialectError&) {
        return std::nullopt;
    }
}

std::optional<Span> operandStartingAt(const Nodes& nodes, std::size_t j)
{
    if (j == npos) return std::nullopt;
    try {
        return Span{j, operandEnd(nodes, j, "a comparison")};
    } catch (const DialectError&) {
        return std::nullopt;
    }
}

// The value before "[NOT] BETWEEN" or "[NOT] IN" at index keyword.
std::optional<Span> valueBefore(const Nodes& nodes, std::size_t keyword)
{
    std::size_t k = previousSignificant(nodes, keyword);
    if (k != npos && nodes[k].isWord("not")) k = previousSignificant(nodes, k);
    return operandEndingAt(nodes, k);
}

// The value that the literal at index i meets, if it meets one.
std::optional<Span> comparedValue(const Nodes& nodes, std::size_t i)
{
    const std::size_t before = previousSignificant(nodes, i);
    const std::size_t after = nextSignificant(nodes, i + 1);
    if (before != npos && isComparison(nodes[before])) return operandEndingAt(nodes, previousSignificant(nodes, before));
    if (after != npos && isComparison(nodes[after])) return operandStartingAt(nodes, nextSignificant(nodes, after + 1));
    if (before != npos && nodes[before].isWord("between")) return valueBefore(nodes, before);
    if (before != npos && nodes[before].isWord("and")) {
        // The upper end of "value BETWEEN lower AND literal".
        const auto lower = operandEndingAt(nodes, previousSignificant(nodes, before));
        if (!lower) return std::nullopt;
        const std::size_t between = previousSignificant(nodes, lower->first);
        if (between != npos && nodes[between].isWord("between")) return valueBefore(nodes, between);
    }
    return std::nullopt;
}

Nodes copyOf(const Nodes& nodes, Span span)
{
    return Nodes(nodes.begin() + std::ptrdiff_t(span.first), nodes.begin() + std::ptrdiff_t(span.second + 1));
}

// literal -> ora_date_literal(value, literal)
void wrap(Nodes& nodes, std::size_t i, Nodes value)
{
    value.push_back(Node::leaf(TokenKind::Comma, ","));
    value.push_back(Node::leaf(TokenKind::Whitespace, " "));
    value.push_back(std::move(nodes[i]));
    nodes[i] = Node::leaf(TokenKind::Identifier, "ora_date_literal");
    nodes.insert(nodes.begin() + std::ptrdiff_t(i + 1), Node::group(std::move(value)));
}

}  // namespace

void rewriteDateLiterals(Nodes& nodes)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.isGroup()) {
            // value [NOT] IN ('d/m/yyyy', ...): the literals of the list.
            const std::size_t before = previousSignificant(nodes, i);
            if (before != npos && nodes[before].isWord("in"))
                if (const auto value = valueBefore(nodes, before)) {
                    const Nodes compared = copyOf(nodes, *value);
                    Nodes& list = nodes[i].children;
                    for (std::size_t k = 0; k < list.size(); ++k) {
                        if (!isDateLiteral(list[k])) continue;
                        const std::size_t p = previousSignificant(list, k), q = nextSignificant(list, k + 1);
                        const bool alone = (p == npos || list[p].kind == TokenKind::Comma) &&
                                           (q == npos || list[q].kind == TokenKind::Comma);
                        if (alone) wrap(list, k, compared);
                    }
                }
            rewriteDateLiterals(nodes[i].children);
            continue;
        }
        if (!isDateLiteral(n)) continue;
        if (const auto value = comparedValue(nodes, i)) {
            wrap(nodes, i, copyOf(nodes, *value));
            ++i;  // past the new group
        }
    }
}

}  // namespace platform::db::dialect
