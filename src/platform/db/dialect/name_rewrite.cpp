#include "platform/db/dialect/name_rewrite.h"

#include "platform/db/dialect/oracle_formats.h"

namespace platform::db::dialect {

std::string routineFunctionName(std::string_view dottedName)
{
    std::string out = toLowerAscii(dottedName);
    for (char& c : out)
        if (c == '.') c = '_';
    return out;
}

DottedName dottedNameAt(const Nodes& nodes, std::size_t i)
{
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

void makeCall(Nodes& nodes, std::size_t i, std::string_view function)
{
    nodes[i].kind = TokenKind::Identifier;
    nodes[i].text = function;
    const std::size_t next = nextSignificant(nodes, i + 1);
    if (next == npos || !nodes[next].isGroup()) nodes.insert(nodes.begin() + std::ptrdiff_t(i + 1), Node::group({}));
}

namespace {

// The server holds no empty text: '' is NULL ('' IS NULL is true,
// NVL('', 'x') is 'x'). Every other literal stays as written, character for
// character; date literals are the business of date_literal_rewrite.h.
void rewriteEmptyText(Node& n)
{
    if (n.text == "''") {
        n.kind = TokenKind::Identifier;
        n.text = "NULL";
    }
}

}  // namespace

void rewriteNames(Nodes& nodes, const NameRewriteConfig& config)
{
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.isGroup()) {
            rewriteNames(n.children, config);
            continue;
        }
        if (n.kind == TokenKind::String) {
            rewriteEmptyText(n);
            continue;
        }
        if (n.kind != TokenKind::Identifier) continue;
        if (i > 0 && nodes[i - 1].kind == TokenKind::Dot) continue;  // inside a name of quoted parts

        const DottedName name = dottedNameAt(nodes, i);
        if (name.parts == 1) {
            if (name.followedByDot) continue;
            if (n.isWord("sysdate")) {
                makeCall(nodes, i, "ora_sysdate");
            } else if (n.isWord("user")) {
                const std::size_t next = nextSignificant(nodes, i + 1);
                if (next == npos || !nodes[next].isGroup()) makeCall(nodes, i, "ora_user");
            } else if (n.isWord("nvl")) {
                const std::size_t next = nextSignificant(nodes, i + 1);
                if (next != npos && nodes[next].isGroup()) n.text = "coalesce";
            }
            continue;
        }

        const std::string& dotted = name.lowered;
        if (!name.followedByDot && name.parts <= 3 && config.routines.count(dotted)) {
            nodes.erase(nodes.begin() + std::ptrdiff_t(i + 1), nodes.begin() + std::ptrdiff_t(name.last + 1));
            makeCall(nodes, i, config.arena.keep(routineFunctionName(dotted)));
            continue;
        }
        const std::string table = dotted.substr(0, dotted.find('.', dotted.find('.') + 1));
        if (config.sessionTables.count(table)) n.text = config.sessionSchema;
        i = name.last;
    }
}

}  // namespace platform::db::dialect
