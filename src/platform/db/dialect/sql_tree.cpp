/*
 * Turns a flat token list into a tree with one node per parenthesised group, and writes such a
 * tree back as text. buildTree first counts the nodes of each level, which also limits the
 * nesting, and then fills the levels recursively in the same order. The rewrites edit one level at
 * a time: takeOut blanks nodes without moving the others, while dropTakenOut and insertAfter shift
 * indices and so belong after index-based work.
 */
#include "platform/db/dialect/sql_tree.h"

#include "platform/core/message_language.h"
#include "platform/db/dialect/dialect_error.h"

#include <algorithm>

namespace platform::db::dialect {
namespace {
constexpr Message kExpressionsTooDeep{
    "O texto SQL aninha expressões com mais de %1 níveis (cada operador de uma cadeia longa como 1+1+...+1 conta "
    "um nível); simplifique o comando",
    "El texto SQL anida expresiones con más de %1 niveles (cada operador de una cadena larga como 1+1+...+1 "
    "cuenta un nivel); simplifique la sentencia",
    "The SQL text nests expressions more than %1 deep (each operator of a long chain such as 1+1+...+1 counts one "
    "level); simplify the statement"};
constexpr Message kParenthesesTooDeep{"O texto SQL aninha parênteses com mais de %1 níveis; simplifique o comando",
                                      "El texto SQL anida paréntesis con más de %1 niveles; simplifique la sentencia",
                                      "The SQL text nests parentheses more than %1 deep; simplify the statement"};
}  // namespace

// Only the node's text is folded to lower case, so word must be passed in lower case. A quoted
// identifier never matches, as its kind differs.
bool Node::isWord(std::string_view word) const {
    if (kind != TokenKind::Identifier || text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

Node Node::leaf(TokenKind kind, std::string_view text) {
    Node n;
    n.kind = kind;
    n.text = text;
    return n;
}

Node Node::group(std::vector<Node> children) {
    Node n;
    n.kind = TokenKind::OpenParen;
    n.children = std::move(children);
    n.measure();
    return n;
}

// Reads the stored heights of direct children only, so children must be measured before their
// parent. The cap keeps a very deep tree from wrapping round to a small height that requireDepth
// would accept.
void Node::measure() {
    std::size_t deepest = 0;
    for (const Node& child : children) deepest = std::max<std::size_t>(deepest, child.height);
    height = std::uint16_t(std::min<std::size_t>(deepest + 1, UINT16_MAX));
}

void requireDepth(const Node& group) {
    if (group.height > kMaxDepth) throw DialectError(say(kExpressionsTooDeep, {std::to_string(kMaxDepth)}));
}

// An empty whitespace leaf holds the place, so indices into the level stay valid until
// dropTakenOut runs.
void takeOut(Node& node) { node = Node::leaf(TokenKind::Whitespace, {}); }

void dropTakenOut(Nodes& nodes) {
    std::erase_if(nodes, [](const Node& n) { return n.kind == TokenKind::Whitespace && n.text.empty(); });
}

// Insertions must be sorted by index: one that lies behind the current node never matches and
// holds back all those after it. Entries with the same index keep their order, so (1, A), (1, B)
// on x y z gives x y A B z.
void insertAfter(Nodes& nodes, std::vector<std::pair<std::size_t, Node>> insertions) {
    if (insertions.empty()) return;
    Nodes out;
    out.reserve(nodes.size() + insertions.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        out.push_back(std::move(nodes[i]));
        for (; next < insertions.size() && insertions[next].first == i; ++next)
            out.push_back(std::move(insertions[next].second));
    }
    nodes = std::move(out);
}

namespace {

// How many nodes each level holds: [0] for the top level, then one entry
// per "(" in text order. Building with these sizes reserved allocates each
// level once.
std::vector<std::size_t> levelSizes(const std::vector<Token>& tokens) {
    std::vector<std::size_t> sizes{0};
    std::vector<std::size_t> open{0};
    for (const Token& t : tokens) {
        if (t.kind == TokenKind::CloseParen && open.size() > 1) {
            open.pop_back();
            continue;
        }
        // A group counts as one node of its parent: a ( b ) c without blanks gives {3, 1}. A ")"
        // with nothing open is counted too, since readLevel keeps it as a leaf.
        ++sizes[open.back()];
        if (t.kind == TokenKind::OpenParen) {
            // open also holds the top level, so exactly kMaxNesting open parentheses pass and the
            // next one throws. This happens before readLevel recurses, which bounds its depth.
            if (open.size() > kMaxNesting) throw DialectError(say(kParenthesesTooDeep, {std::to_string(kMaxNesting)}));
            open.push_back(sizes.size());
            sizes.push_back(0);
        }
    }
    return sizes;
}

struct Builder {
    const std::vector<Token>& tokens;
    const std::vector<std::size_t>& sizes;
    std::size_t next = 0;   // next token
    std::size_t level = 0;  // next entry of sizes

    // Reads tokens up to the ")" that closes the current level (which it
    // consumes) or the end of the list; false when the text ended first.
    bool readLevel(Nodes& out, bool nested) {
        // Levels are entered in the order of their "(", the order in which levelSizes stored the
        // sizes.
        out.reserve(sizes[level++]);
        while (next < tokens.size()) {
            const Token& t = tokens[next++];
            if (t.kind == TokenKind::CloseParen && nested) return true;
            if (t.kind == TokenKind::OpenParen) {
                // The reference stays valid during the recursion, which appends to g.children and
                // not to out.
                Node& g = out.emplace_back();
                g.kind = TokenKind::OpenParen;
                g.closed = readLevel(g.children, true);
                g.measure();
                continue;
            }
            out.push_back(Node::leaf(t.kind, t.text));
        }
        return false;
    }
};

}  // namespace

Nodes buildTree(const std::vector<Token>& tokens) {
    const std::vector<std::size_t> sizes = levelSizes(tokens);
    Builder builder{tokens, sizes};
    Nodes root;
    builder.readLevel(root, false);
    return root;
}

void write(const Nodes& nodes, std::string& out) {
    for (const Node& n : nodes) {
        if (n.isGroup()) {
            out += '(';
            write(n.children, out);
            // A group whose text ended before its ")" is written without one, so unbalanced input
            // comes back as it was.
            if (n.closed) out += ')';
        } else {
            out += n.text;
        }
    }
}

std::string write(const Nodes& nodes) {
    std::string out;
    write(nodes, out);
    return out;
}

// The search includes i itself, whereas previousSignificant starts just before i. Both return npos
// when nothing is found.
std::size_t nextSignificant(const Nodes& nodes, std::size_t i) {
    for (; i < nodes.size(); ++i)
        if (!nodes[i].isTrivia()) return i;
    return npos;
}

std::size_t previousSignificant(const Nodes& nodes, std::size_t i) {
    while (i > 0) {
        --i;
        if (!nodes[i].isTrivia()) return i;
    }
    return npos;
}

std::string toLowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace platform::db::dialect
