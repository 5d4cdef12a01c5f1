/*
 * Finds ORDER BY lists in a SQL tree and writes an explicit place for nulls after their terms.
 * Parenthesised groups are handled first by recursion, then the level itself is scanned, with
 * commas and closing words cutting a list into terms. A term adds at most one entry to a list of
 * insertions, and the level changes only once its scan is over.
 */
#include "platform/db/dialect/order_nulls_rewrite.h"

#include <array>
#include <string_view>

namespace platform::db::dialect {
namespace {

// Words that end an ORDER BY list at its own nesting level.
constexpr std::array<std::string_view, 10> kListEnd = {"limit",     "offset", "fetch", "for",  "union",
                                                       "intersect", "except", "minus", "rows", "range"};

bool endsList(const Node& n) {
    if (n.kind == TokenKind::Semicolon) return true;
    if (n.kind != TokenKind::Identifier) return false;
    for (std::string_view w : kListEnd)
        if (n.isWord(w)) return true;
    return false;
}

// Where a term of the list ends its significant text, and what to add after it.
using Insertion = std::pair<std::size_t, Node>;

void termInsertion(const Nodes& nodes, std::size_t begin, std::size_t end, std::vector<Insertion>& out) {
    std::size_t last = npos;
    for (std::size_t i = begin; i < end; ++i)
        if (!nodes[i].isTrivia()) last = i;
    if (last == npos) return;
    // A term that already ends in NULLS FIRST or NULLS LAST keeps its own choice.
    if (nodes[last].isWord("first") || nodes[last].isWord("last")) {
        const std::size_t before = previousSignificant(nodes, last);
        if (before != npos && nodes[before].isWord("nulls")) return;
    }
    // Placed right after the last significant node, ahead of trailing trivia: "a desc, b" becomes
    // "a desc NULLS FIRST, b NULLS LAST".
    out.emplace_back(last,
                     Node::leaf(TokenKind::Identifier, nodes[last].isWord("desc") ? " NULLS FIRST" : " NULLS LAST"));
}

}  // namespace

void addServerNullOrdering(Nodes& nodes) {
    for (Node& node : nodes)
        if (node.isGroup()) addServerNullOrdering(node.children);

    std::vector<Insertion> insertions;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (!nodes[i].isWord("order")) continue;
        const std::size_t by = nextSignificant(nodes, i + 1);
        if (by == npos || !nodes[by].isWord("by")) continue;
        std::size_t termStart = by + 1;
        std::size_t k = termStart;
        for (; k < nodes.size() && !endsList(nodes[k]); ++k) {
            if (nodes[k].kind == TokenKind::Comma) {
                termInsertion(nodes, termStart, k, insertions);
                termStart = k + 1;
            }
        }
        termInsertion(nodes, termStart, k, insertions);
        i = k;
    }
    // Entries were gathered left to right, so their indices ascend as insertAfter needs.
    insertAfter(nodes, std::move(insertions));
}

}  // namespace platform::db::dialect
