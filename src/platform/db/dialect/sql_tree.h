#pragma once
#include "platform/db/dialect/tokenizer.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::dialect {

// A statement as the rewrite passes see it: tokens, with each parenthesised
// stretch gathered into one group node whose children are what stands
// between the parentheses. Passes edit, move, insert and remove nodes;
// write() gives the text back. Untouched nodes keep their text exactly.
//
// A node's text is a view: into the SQL text being translated, into a
// string literal, or into the TextArena of the translation. Nodes therefore
// live no longer than one translation.
//
// Bounds: every pass walks the tree recursively, one call per level, and
// takes time in proportion to the nodes it visits. The text as written may
// nest parentheses up to kMaxNesting deep (buildTree refuses more); a rewrite
// that puts what it finds inside a call of its own (an operator that becomes
// a function, a literal that becomes a conversion) refuses to nest deeper
// than kMaxDepth, which is also how deep the embedded engine nests an
// expression. Passes edit a level in one sweep (a new vector built from the
// old one), never by inserting or erasing node by node.
inline constexpr std::size_t kMaxNesting = 500;
inline constexpr std::size_t kMaxDepth = 1000;

struct Node {
    TokenKind kind = TokenKind::Whitespace;  // OpenParen for a group
    bool closed = true;                      // a group's ")" is there (not when the text ends first)
    // How many groups deep this node's content nests (0 for a leaf), as
    // built; Node::group and the passes that nest operators keep it.
    std::uint16_t height = 0;
    std::string_view text;       // a leaf's text
    std::vector<Node> children;  // a group's content

    bool isGroup() const { return kind == TokenKind::OpenParen; }
    bool isTrivia() const { return dialect::isTrivia(kind); }
    // An identifier spelled like word, ignoring ASCII letter case (word in lower case).
    bool isWord(std::string_view word) const;
    // A name: an identifier, plain or quoted.
    bool isName() const { return kind == TokenKind::Identifier || kind == TokenKind::QuotedIdentifier; }

    static Node leaf(TokenKind kind, std::string_view text);
    static Node group(std::vector<Node> children);  // "(" children ")"
    // Sets a group's height from its children's.
    void measure();
};

using Nodes = std::vector<Node>;

// Keeps the texts that rewrites compute for as long as the translation runs.
class TextArena {
public:
    std::string_view keep(std::string text) { return texts_.emplace_back(std::move(text)); }

private:
    std::deque<std::string> texts_;
};

inline constexpr std::size_t npos = static_cast<std::size_t>(-1);

// Builds the nodes of a token list. A ")" without its "(" stays a leaf.
// Throws DialectError when the text nests deeper than kMaxNesting.
Nodes buildTree(const std::vector<Token>& tokens);

// Throws DialectError when a group a rewrite made nests deeper than kMaxDepth.
void requireDepth(const Node& group);

// A node that a rewrite takes out while it walks a level is left in place,
// empty (blank trivia), so that the indices the rewrite holds stay valid;
// dropTakenOut removes them all in one sweep afterwards.
void takeOut(Node& node);
void dropTakenOut(Nodes& nodes);

// Inserts each node after the node at its index (indices of `nodes` as it
// is, ascending; several at one index keep their order), in one sweep.
void insertAfter(Nodes& nodes, std::vector<std::pair<std::size_t, Node>> insertions);

void write(const Nodes& nodes, std::string& out);
std::string write(const Nodes& nodes);

// The first node at or after i that is not trivia, or npos.
std::size_t nextSignificant(const Nodes& nodes, std::size_t i);
// The last node before i that is not trivia, or npos.
std::size_t previousSignificant(const Nodes& nodes, std::size_t i);

std::string toLowerAscii(std::string_view text);

}  // namespace platform::db::dialect
