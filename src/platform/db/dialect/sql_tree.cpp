#include "platform/db/dialect/sql_tree.h"

namespace platform::db::dialect {

bool Node::isWord(std::string_view word) const
{
    if (kind != TokenKind::Identifier || text.size() != word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return true;
}

Node Node::leaf(TokenKind kind, std::string text)
{
    Node n;
    n.kind = kind;
    n.text = std::move(text);
    return n;
}

Node Node::group(std::vector<Node> children)
{
    Node n;
    n.kind = TokenKind::OpenParen;
    n.text = "(";
    n.close = ")";
    n.children = std::move(children);
    return n;
}

namespace {

// Reads tokens from i up to the ")" that closes the current level (which it
// consumes) or the end of the list.
Nodes buildLevel(const std::vector<Token>& tokens, std::size_t& i, bool nested, std::string& close)
{
    Nodes out;
    while (i < tokens.size()) {
        const Token& t = tokens[i++];
        if (t.kind == TokenKind::CloseParen && nested) {
            close = std::string(t.text);
            return out;
        }
        if (t.kind == TokenKind::OpenParen) {
            Node g;
            g.kind = TokenKind::OpenParen;
            g.text = std::string(t.text);
            g.children = buildLevel(tokens, i, true, g.close);
            out.push_back(std::move(g));
            continue;
        }
        out.push_back(Node::leaf(t.kind, std::string(t.text)));
    }
    return out;
}

}  // namespace

Nodes buildTree(const std::vector<Token>& tokens)
{
    std::size_t i = 0;
    std::string unused;
    return buildLevel(tokens, i, false, unused);
}

void write(const Nodes& nodes, std::string& out)
{
    for (const Node& n : nodes) {
        out += n.text;
        if (n.isGroup()) {
            write(n.children, out);
            out += n.close;
        }
    }
}

std::string write(const Nodes& nodes)
{
    std::string out;
    write(nodes, out);
    return out;
}

std::size_t nextSignificant(const Nodes& nodes, std::size_t i)
{
    for (; i < nodes.size(); ++i)
        if (!nodes[i].isTrivia()) return i;
    return npos;
}

std::size_t previousSignificant(const Nodes& nodes, std::size_t i)
{
    while (i > 0) {
        --i;
        if (!nodes[i].isTrivia()) return i;
    }
    return npos;
}

std::string toLowerAscii(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

}  // namespace platform::db::dialect
