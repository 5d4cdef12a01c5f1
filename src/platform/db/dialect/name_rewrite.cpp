#include "platform/db/dialect/name_rewrite.h"

#include "platform/db/dialect/oracle_formats.h"

namespace platform::db::dialect {

std::string routineFunctionName(std::string_view dottedName) {
    std::string out = toLowerAscii(dottedName);
    for (char& c : out)
        if (c == '.') c = '_';
    return out;
}

DottedName dottedNameAt(const Nodes& nodes, std::size_t i) {
    DottedName name;
    name.last = i;
    while (name.last + 2 < nodes.size() && nodes[name.last + 1].kind == TokenKind::Dot &&
           nodes[name.last + 2].kind == TokenKind::Identifier)
        name.last += 2;
    name.followedByDot = name.last + 1 < nodes.size() && nodes[name.last + 1].kind == TokenKind::Dot;
    name.parts = (name.last - i) / 2 + 1;
    for (std::size_t p = i; p <= name.last; p += 2) {
        if (p > i) name.lowered += '.';
        name.lowered += toLowerAscii(nodes[p].text);
    }
    return name;
}

void appendCallOf(Nodes& out, std::string_view function, const Nodes& nodes, std::size_t last) {
    out.push_back(Node::leaf(TokenKind::Identifier, function));
    const std::size_t next = nextSignificant(nodes, last + 1);
    if (next == npos || !nodes[next].isGroup()) out.push_back(Node::group({}));
}

namespace {

// The server holds no empty text: '' is NULL ('' IS NULL is true,
// NVL('', 'x') is 'x'). Every other literal stays as written, character for
// character; date literals are the business of date_literal_rewrite.h.
void rewriteEmptyText(Node& n) {
    if (n.text == "''") {
        n.kind = TokenKind::Identifier;
        n.text = "NULL";
    }
}

}  // namespace

void rewriteNames(Nodes& nodes, const NameRewriteConfig& config) {
    // The level is rebuilt in one sweep (a name that becomes a call may gain
    // parentheses or lose parts).
    Nodes out;
    out.reserve(nodes.size() + 4);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.isGroup()) rewriteNames(n.children, config);
        const bool literal = n.kind == TokenKind::String;
        if (literal) rewriteEmptyText(n);
        // Not a name; or a part inside a name of quoted parts.
        if (literal || n.kind != TokenKind::Identifier || (!out.empty() && out.back().kind == TokenKind::Dot)) {
            out.push_back(std::move(n));
            continue;
        }

        const DottedName name = dottedNameAt(nodes, i);
        if (name.parts == 1) {
            const std::size_t next = nextSignificant(nodes, i + 1);
            const bool called = next != npos && nodes[next].isGroup();
            if (!name.followedByDot && n.isWord("sysdate")) {
                appendCallOf(out, "ora_sysdate", nodes, i);
                continue;
            }
            if (!name.followedByDot && n.isWord("user") && !called) {
                appendCallOf(out, "ora_user", nodes, i);
                continue;
            }
            if (!name.followedByDot && n.isWord("nvl") && called) n.text = "coalesce";
            out.push_back(std::move(n));
            continue;
        }

        const std::string& dotted = name.lowered;
        if (!name.followedByDot && name.parts <= 3 && config.routines.count(dotted)) {
            appendCallOf(out, config.arena.keep(routineFunctionName(dotted)), nodes, name.last);
            i = name.last;
            continue;
        }
        const std::string table = dotted.substr(0, dotted.find('.', dotted.find('.') + 1));
        if (config.sessionTables.count(table)) n.text = config.sessionSchema;
        for (std::size_t part = i; part <= name.last; ++part) out.push_back(std::move(nodes[part]));
        i = name.last;
    }
    nodes = std::move(out);
}

}  // namespace platform::db::dialect
