#include "platform/db/dialect/outer_join_rewrite.h"

#include "platform/core/message_language.h"
#include "platform/db/dialect/dialect_error.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::db::dialect {
namespace {

constexpr Message kMarkWithoutColumn{
    "A marca de junção externa (+) deve seguir uma coluna, como em apelido.coluna(+).",
    "La marca de unión externa (+) debe seguir a una columna, como en alias.columna(+).",
    "The outer-join mark (+) must follow a column, as in alias.column(+)."};
constexpr Message kMarkWithoutTable{
    "A marca de junção externa (+) na coluna %1 precisa da tabela ou do apelido da coluna, como em apelido.%1(+).",
    "La marca de unión externa (+) en la columna %1 necesita la tabla o el alias de la columna, como en "
    "alias.%1(+).",
    "The outer-join mark (+) on column %1 needs the column's table or alias, as in alias.%1(+)."};
constexpr Message kMarkUnderOr{
    "A marca de junção externa (+) não pode estar em uma condição ligada por OR; escreva a junção como LEFT "
    "JOIN ... ON.",
    "La marca de unión externa (+) no puede estar en una condición unida por OR; escriba la unión como LEFT "
    "JOIN ... ON.",
    "The outer-join mark (+) cannot stand in a condition joined by OR; write the join as LEFT JOIN ... ON."};
constexpr Message kMarkOnTwoTables{
    "Uma condição marca duas tabelas com (+) (%1 e %2); uma condição só pode juntar externamente uma tabela.",
    "Una condición marca dos tablas con (+) (%1 y %2); una condición solo puede unir externamente una tabla.",
    "One condition marks two tables with (+) (%1 and %2); a condition can outer-join one table only."};
constexpr Message kMarkOnUnknownTable{
    "A marca de junção externa (+) se refere a %1, que não é tabela nem apelido da lista FROM separada por "
    "vírgulas do seu SELECT.",
    "La marca de unión externa (+) se refiere a %1, que no es tabla ni alias de la lista FROM separada por "
    "comas de su SELECT.",
    "The outer-join mark (+) refers to %1, which is no table or alias of the comma-separated FROM list of its "
    "SELECT."};
constexpr Message kEveryTableMarked{
    "Todas as tabelas da lista FROM estão marcadas com (+); ao menos uma deve ser juntada sem a marca.",
    "Todas las tablas de la lista FROM están marcadas con (+); al menos una debe unirse sin la marca.",
    "Every table of the FROM list is marked with (+); at least one must be joined without it."};
constexpr Message kMarkOutOfPlace{
    "A marca de junção externa (+) só é entendida em uma condição AND de primeiro nível da cláusula WHERE de um "
    "SELECT com lista FROM separada por vírgulas; escreva esta junção como LEFT JOIN ... ON.",
    "La marca de unión externa (+) solo se entiende en una condición AND de primer nivel de la cláusula WHERE de "
    "un SELECT con lista FROM separada por comas; escriba esta unión como LEFT JOIN ... ON.",
    "The outer-join mark (+) is only understood in a top-level AND condition of the WHERE clause of a SELECT "
    "with a comma-separated FROM list; write this join as LEFT JOIN ... ON."};

struct Span {
    std::size_t begin;  // first node
    std::size_t end;    // one past the last node
};

// A quoted name compares without its quotes, an unquoted one in lower case.
std::string nameKey(const Node& n) {
    if (n.kind == TokenKind::QuotedIdentifier && n.text.size() >= 2)
        return std::string(n.text.substr(1, n.text.size() - 2));
    return toLowerAscii(n.text);
}

bool isWordAt(const Nodes& nodes, std::size_t i, std::string_view word) {
    return i != npos && i < nodes.size() && nodes[i].isWord(word);
}

std::size_t findWord(const Nodes& nodes, std::size_t from, std::size_t to, std::string_view word) {
    for (std::size_t i = from; i < to; ++i)
        if (nodes[i].isWord(word)) return i;
    return npos;
}

// Where a WHERE clause ends: the next clause of the same SELECT.
std::size_t whereClauseEnd(const Nodes& nodes, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        const Node& n = nodes[i];
        if (n.kind == TokenKind::Semicolon) return i;
        if (n.kind != TokenKind::Identifier) continue;
        const std::size_t next = nextSignificant(nodes, i + 1);
        if ((n.isWord("group") || n.isWord("order") || n.isWord("connect")) && isWordAt(nodes, next, "by")) return i;
        if (n.isWord("start") && isWordAt(nodes, next, "with")) return i;
        if (n.isWord("for") && isWordAt(nodes, next, "update")) return i;
        if (n.isWord("having") || n.isWord("window") || n.isWord("fetch") || n.isWord("limit")) return i;
    }
    return to;
}

// Splits [from, to) at the top-level AND keywords (the AND of BETWEEN ... AND
// belongs to its BETWEEN). separators receives the index of each AND.
std::vector<Span> splitConditions(const Nodes& nodes, std::size_t from, std::size_t to,
                                  std::vector<std::size_t>& separators) {
    std::vector<Span> parts;
    bool betweenOpen = false;
    std::size_t start = from;
    for (std::size_t i = from; i < to; ++i) {
        if (nodes[i].isWord("between")) betweenOpen = true;
        if (!nodes[i].isWord("and")) continue;
        if (betweenOpen) {
            betweenOpen = false;
            continue;
        }
        parts.push_back({start, i});
        separators.push_back(i);
        start = i + 1;
    }
    parts.push_back({start, to});
    return parts;
}

std::vector<Span> splitAtCommas(const Nodes& nodes, std::size_t from, std::size_t to,
                                std::vector<std::size_t>& commas) {
    std::vector<Span> parts;
    std::size_t start = from;
    for (std::size_t i = from; i < to; ++i) {
        if (nodes[i].kind != TokenKind::Comma) continue;
        parts.push_back({start, i});
        commas.push_back(i);
        start = i + 1;
    }
    parts.push_back({start, to});
    return parts;
}

Span significantPart(const Nodes& nodes, Span s) {
    std::size_t b = s.begin;
    while (b < s.end && nodes[b].isTrivia()) ++b;
    std::size_t e = s.end;
    while (e > b && nodes[e - 1].isTrivia()) --e;
    return {b, e};
}

// A FROM-list entry that an outer-join mark can name: a table (dotted name)
// or a parenthesised subquery, with an optional alias.
struct FromItem {
    Span span;          // significant nodes of the entry
    std::string table;  // lower-case dotted name; empty for a subquery or a join
    std::string alias;  // lower-case alias; empty when there is none
};

FromItem describeItem(const Nodes& nodes, Span s) {
    FromItem item{significantPart(nodes, s), {}, {}};
    std::vector<std::size_t> sig;
    for (std::size_t i = item.span.begin; i < item.span.end; ++i)
        if (!nodes[i].isTrivia()) sig.push_back(i);
    if (sig.empty()) return item;

    std::size_t k = 0;
    std::string table;
    if (nodes[sig[0]].isGroup()) {
        k = 1;
    } else {
        if (!nodes[sig[0]].isName()) return item;
        table = nameKey(nodes[sig[0]]);
        k = 1;
        while (k + 1 < sig.size() && nodes[sig[k]].kind == TokenKind::Dot && nodes[sig[k + 1]].isName()) {
            table += '.' + nameKey(nodes[sig[k + 1]]);
            k += 2;
        }
    }
    if (k < sig.size() && nodes[sig[k]].isWord("as")) ++k;
    std::string alias;
    if (k < sig.size() && nodes[sig[k]].isName()) alias = nameKey(nodes[sig[k++]]);
    if (k != sig.size()) return item;  // a join or something else: not a plain entry
    item.table = table;
    item.alias = alias;
    return item;
}

// The FROM entry each qualifier names: its alias, or without one its table
// with or without the schema; the first entry a name fits wins. Built once,
// so that finding the entry of each marked condition costs the same however
// long the FROM list is.
std::unordered_map<std::string, std::size_t> entriesByName(const std::vector<FromItem>& items) {
    std::unordered_map<std::string, std::size_t> byName;
    for (std::size_t k = 0; k < items.size(); ++k) {
        const FromItem& item = items[k];
        if (!item.alias.empty()) {
            byName.try_emplace(item.alias, k);
            continue;
        }
        if (item.table.empty()) continue;
        byName.try_emplace(item.table, k);
        const std::size_t dot = item.table.rfind('.');
        if (dot != std::string::npos) byName.try_emplace(item.table.substr(dot + 1), k);
    }
    return byName;
}

// The table qualifier of the column marked at nodes[mark]: "f" for f.id(+).
std::string markedQualifier(const Nodes& nodes, std::size_t mark, std::size_t conditionBegin) {
    std::size_t p = previousSignificant(nodes, mark);
    if (p == npos || p < conditionBegin || !nodes[p].isName()) throw DialectError(say(kMarkWithoutColumn));
    const std::string column(nodes[p].text);
    std::vector<std::string> parts;
    while (p >= 2 && nodes[p - 1].kind == TokenKind::Dot && nodes[p - 2].isName()) {
        p -= 2;
        parts.insert(parts.begin(), nameKey(nodes[p]));
    }
    if (parts.empty()) throw DialectError(say(kMarkWithoutTable, {column}));
    std::string qualifier = parts.back();  // schema.table.column(+) names the table
    return qualifier;
}

// Takes out the nodes of [first, last] except comments, which stay in place.
void takeOutKeepingComments(Nodes& nodes, std::size_t first, std::size_t last) {
    for (std::size_t i = first; i <= last; ++i)
        if (nodes[i].kind != TokenKind::LineComment && nodes[i].kind != TokenKind::BlockComment) takeOut(nodes[i]);
}

void appendWord(Nodes& out, const char* word) {
    out.push_back(Node::leaf(TokenKind::Whitespace, " "));
    out.push_back(Node::leaf(TokenKind::Identifier, word));
    out.push_back(Node::leaf(TokenKind::Whitespace, " "));
}

std::vector<Span> significantParts(const Nodes& nodes, const std::vector<Span>& parts) {
    std::vector<Span> out;
    for (const Span& p : parts) out.push_back(significantPart(nodes, p));
    return out;
}

// Removes some of the entries of a list (conditions joined by AND, FROM
// entries joined by commas) together with one separator each, so the rest
// stays well joined. parts are the entries' significant spans and
// separators the nodes between them, as found before any edit; at least one
// entry is kept. Nodes after the list may have changed meanwhile.
void removeEntries(Nodes& nodes, const std::vector<Span>& parts, const std::vector<std::size_t>& separators,
                   const std::vector<bool>& removed) {
    std::size_t firstKept = npos;
    for (std::size_t k = 0; k < parts.size(); ++k)
        if (!removed[k]) {
            firstKept = k;
            break;
        }
    for (std::size_t k = parts.size(); k-- > 0;) {
        if (!removed[k]) continue;
        const Span sig = parts[k];
        if (k < firstKept) {
            // "x AND rest" -> "rest": the entry, its separator and the blanks after it.
            std::size_t last = separators[k];
            while (last + 1 < nodes.size() && nodes[last + 1].kind == TokenKind::Whitespace) ++last;
            takeOutKeepingComments(nodes, sig.begin, last);
        } else {
            // "rest AND x" -> "rest": the blanks before the separator, it and the entry.
            std::size_t first = separators[k - 1];
            while (first > 0 && nodes[first - 1].kind == TokenKind::Whitespace) --first;
            takeOutKeepingComments(nodes, first, sig.end - 1);
        }
    }
}

// Rewrites the SELECT in nodes [begin, end). Nodes it removes are taken out
// (the level's indices stay valid); the LEFT JOINs it adds go to `added`, to
// stand after the nodes at their indices.
void rewriteSelect(Nodes& nodes, std::size_t begin, std::size_t end, std::vector<std::pair<std::size_t, Node>>& added) {
    const std::size_t from = findWord(nodes, begin, end, "from");
    if (from == npos) return;
    const std::size_t where = findWord(nodes, from + 1, end, "where");
    if (where == npos) return;
    const std::size_t whereEnd = whereClauseEnd(nodes, where + 1, end);

    bool hasMark = false;
    for (std::size_t i = where + 1; i < whereEnd && !hasMark; ++i) hasMark = nodes[i].kind == TokenKind::OuterJoinMark;
    if (!hasMark) return;

    std::vector<std::size_t> ands;
    const std::vector<Span> conditions = splitConditions(nodes, where + 1, whereEnd, ands);
    std::vector<std::size_t> commas;
    const std::vector<Span> entries = splitAtCommas(nodes, from + 1, where, commas);
    const std::vector<Span> conditionSpans = significantParts(nodes, conditions);
    const std::vector<Span> entrySpans = significantParts(nodes, entries);
    std::vector<FromItem> items;
    for (const Span& e : entries) items.push_back(describeItem(nodes, e));
    const auto byName = entriesByName(items);

    // Which FROM entry each marked condition joins, in order of appearance.
    std::vector<bool> conditionMoved(conditions.size(), false);
    std::vector<bool> itemMarked(items.size(), false);
    std::vector<std::size_t> joinOrder;
    std::vector<std::vector<std::size_t>> conditionsOfItem(items.size());
    for (std::size_t c = 0; c < conditions.size(); ++c) {
        std::string qualifier;
        for (std::size_t i = conditions[c].begin; i < conditions[c].end; ++i) {
            if (nodes[i].isWord("or")) throw DialectError(say(kMarkUnderOr));
            if (nodes[i].kind != TokenKind::OuterJoinMark) continue;
            std::string q = markedQualifier(nodes, i, conditions[c].begin);
            if (!qualifier.empty() && q != qualifier) throw DialectError(say(kMarkOnTwoTables, {qualifier, q}));
            qualifier = q;
        }
        if (qualifier.empty()) continue;
        const auto named = byName.find(qualifier);
        const std::size_t item = named == byName.end() ? npos : named->second;
        if (item == npos) throw DialectError(say(kMarkOnUnknownTable, {qualifier}));
        conditionMoved[c] = true;
        if (!itemMarked[item]) {
            itemMarked[item] = true;
            joinOrder.push_back(item);
        }
        conditionsOfItem[item].push_back(c);
    }
    if (std::find(itemMarked.begin(), itemMarked.end(), false) == itemMarked.end())
        throw DialectError(say(kEveryTableMarked));

    // The LEFT JOINs, built from copies before any node moves.
    Nodes joins;
    for (std::size_t item : joinOrder) {
        appendWord(joins, "LEFT");
        joins.pop_back();
        appendWord(joins, "JOIN");
        const Span tableSpan = items[item].span;
        for (std::size_t i = tableSpan.begin; i < tableSpan.end; ++i) joins.push_back(nodes[i]);
        appendWord(joins, "ON");
        bool first = true;
        for (std::size_t c : conditionsOfItem[item]) {
            if (!first) appendWord(joins, "AND");
            first = false;
            const Span cond = conditionSpans[c];
            for (std::size_t i = cond.begin; i < cond.end; ++i)
                if (nodes[i].kind != TokenKind::OuterJoinMark) joins.push_back(nodes[i]);
        }
    }

    // Edits from the back of the text to its front, so indices stay valid.
    const std::size_t lastOfFrom = previousSignificant(nodes, where);
    if (std::find(conditionMoved.begin(), conditionMoved.end(), false) == conditionMoved.end()) {
        const Span body = significantPart(nodes, {where, whereEnd});
        std::size_t first = where;
        while (first > 0 && nodes[first - 1].kind == TokenKind::Whitespace) --first;
        takeOutKeepingComments(nodes, first, body.end - 1);
    } else {
        removeEntries(nodes, conditionSpans, ands, conditionMoved);
    }
    // Added back to front, as the SELECTs are visited.
    for (auto node = joins.rbegin(); node != joins.rend(); ++node) added.emplace_back(lastOfFrom, std::move(*node));
    removeEntries(nodes, entrySpans, commas, itemMarked);
}

bool isSetOperator(const Node& n) {
    return n.isWord("union") || n.isWord("intersect") || n.isWord("minus") || n.isWord("except");
}

}  // namespace

void rewriteOuterJoins(Nodes& nodes) {
    std::vector<Span> selects;
    std::size_t start = 0;
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (isSetOperator(nodes[i])) {
            selects.push_back({start, i});
            start = i + 1;
        }
    selects.push_back({start, nodes.size()});
    std::vector<std::pair<std::size_t, Node>> added;
    for (std::size_t s = selects.size(); s-- > 0;) rewriteSelect(nodes, selects[s].begin, selects[s].end, added);
    std::reverse(added.begin(), added.end());
    insertAfter(nodes, std::move(added));
    dropTakenOut(nodes);

    for (const Node& n : nodes)
        if (n.kind == TokenKind::OuterJoinMark) throw DialectError(say(kMarkOutOfPlace));
    for (Node& n : nodes)
        if (n.isGroup()) rewriteOuterJoins(n.children);
}

}  // namespace platform::db::dialect
