#pragma once
#include "platform/db/dialect/tokenizer.h"

#include <cstddef>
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
struct Node {
    TokenKind kind = TokenKind::Whitespace;  // OpenParen for a group
    bool closed = true;                      // a group's ")" is there (not when the text ends first)
    std::string_view text;                   // a leaf's text
    std::vector<Node> children;              // a group's content

    bool isGroup() const { return kind == TokenKind::OpenParen; }
    bool isTrivia() const { return dialect::isTrivia(kind); }
    // An identifier spelled like word, ignoring ASCII letter case (word in lower case).
    bool isWord(std::string_view word) const;

    static Node leaf(TokenKind kind, std::string_view text);
    static Node group(std::vector<Node> children);  // "(" children ")"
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
Nodes buildTree(const std::vector<Token>& tokens);

void write(const Nodes& nodes, std::string& out);
std::string write(const Nodes& nodes);

// The first node at or after i that is not trivia, or npos.
std::size_t nextSignificant(const Nodes& nodes, std::size_t i);
// The last node before i that is not trivia, or npos.
std::size_t previousSignificant(const Nodes& nodes, std::size_t i);

std::string toLowerAscii(std::string_view text);

}  // namespace platform::db::dialect
