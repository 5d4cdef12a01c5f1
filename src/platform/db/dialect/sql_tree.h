#pragma once
#include "platform/db/dialect/tokenizer.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::dialect {

// A statement as the rewrite passes see it: tokens, with each parenthesised
// stretch gathered into one group node whose children are what stands
// between the parentheses. Passes edit, move, insert and remove nodes;
// write() gives the text back. Untouched nodes keep their text exactly.
struct Node {
    TokenKind kind = TokenKind::Whitespace;  // OpenParen for a group
    std::string text;                        // a leaf's text; a group's opening "("
    std::string close;                       // a group's ")"; empty when the text ends first
    std::vector<Node> children;              // a group's content

    bool isGroup() const { return kind == TokenKind::OpenParen; }
    bool isTrivia() const { return dialect::isTrivia(kind); }
    // An identifier spelled like word, ignoring ASCII letter case (word in lower case).
    bool isWord(std::string_view word) const;

    static Node leaf(TokenKind kind, std::string text);
    static Node group(std::vector<Node> children);  // "(" children ")"
};

using Nodes = std::vector<Node>;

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
