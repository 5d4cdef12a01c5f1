#include "platform/db/dialect/oracle_to_postgres.h"

#include "platform/core/message_language.h"
#include "platform/db/dialect/arithmetic_rewrite.h"
#include "platform/db/dialect/concat_rewrite.h"
#include "platform/db/dialect/name_rewrite.h"
#include "platform/db/dialect/operands.h"
#include "platform/db/dialect/outer_join_rewrite.h"
#include "platform/db/dialect/sql_tree.h"
#include "platform/db/dialect/statement_forms.h"
#include "platform/db/dialect/tokenizer.h"

#include <charconv>
#include <unordered_map>

namespace platform::db::dialect {
namespace {

using Tokens = std::vector<Token>;

constexpr Message kUnnumberedParameter{"Um parâmetro sem número (?) não pode ser associado.",
                                       "Un parámetro sin número (?) no se puede asociar.",
                                       "A parameter without its number (?) cannot be bound."};
constexpr Message kParameterOutOfRange{"O parâmetro %1 está fora de ?1 a ?65535.",
                                       "El parámetro %1 está fuera de ?1 a ?65535.",
                                       "The parameter %1 is outside ?1 to ?65535."};
constexpr Message kDecodeTooShort{"DECODE precisa de uma expressão, um valor de busca e um resultado.",
                                  "DECODE necesita una expresión, un valor de búsqueda y un resultado.",
                                  "DECODE needs an expression, a search value and a result."};

// The function that stands for a package routine: "APP.PKG_SALES.GET_COMPANY"
// -> "app.pkg_sales_get_company".
std::string packageFunctionName(std::string_view dottedName) {
    std::string out = toLowerAscii(dottedName);
    const std::size_t last = out.rfind('.');
    if (out.find('.') != last) out[last] = '_';
    return out;
}

struct NameContext {
    const std::set<std::string>& sessionTables;
    TextArena& arena;
};

void rewriteServerNames(Nodes& nodes, const NameContext& context) {
    // Rebuilt in one sweep: a package routine loses parts and may gain "()".
    Nodes out;
    out.reserve(nodes.size() + 4);
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.isGroup()) rewriteServerNames(n.children, context);
        if (n.kind == TokenKind::String && n.text == "''") {
            out.push_back(Node::leaf(TokenKind::Identifier, "NULL"));  // the server keeps no empty text
            continue;
        }
        if (n.kind != TokenKind::Identifier || (!out.empty() && out.back().kind == TokenKind::Dot)) {
            out.push_back(std::move(n));
            continue;
        }

        const DottedName name = dottedNameAt(nodes, i);
        if (name.parts == 1) {
            const std::size_t next = nextSignificant(nodes, i + 1);
            const bool called = next != npos && nodes[next].isGroup();
            if (!name.followedByDot) {
                if (n.isWord("sysdate")) n.text = "LOCALTIMESTAMP(0)";
                else if (n.isWord("user") && !called)
                    // The person the session works for: on a connection of a
                    // password-protected role, the person it carries.
                    n.text =
                        "upper(coalesce(nullif(pg_catalog.current_setting('relatorios.usuario', true), ''), "
                        "session_user))";
                else if (n.isWord("nvl") && called) n.text = "coalesce";
            }
            out.push_back(std::move(n));
            continue;
        }
        if (name.parts == 3 && !name.followedByDot) {
            appendCallOf(out, context.arena.keep(packageFunctionName(name.lowered)), nodes, name.last);
            i = name.last;
            continue;
        }
        // A session-private table by its bare name: the session's temporary
        // table once it is written, else the stored one of that name, which
        // holds no rows (the server looks in pg_temp first).
        if (name.parts == 2 && context.sessionTables.count(name.lowered)) {
            out.push_back(std::move(nodes[name.last]));
            i = name.last;
            continue;
        }
        for (std::size_t part = i; part <= name.last; ++part) out.push_back(std::move(nodes[part]));
        i = name.last;
    }
    nodes = std::move(out);
}

bool endsFromList(const Node& n) {
    for (const char* word : {"where", "group", "order", "having", "union", "intersect", "minus", "except", "connect",
                             "start", "window", "limit", "fetch", "for"})
        if (n.isWord(word)) return true;
    return n.kind == TokenKind::Semicolon;
}

// In a FROM list that mixes commas with JOIN, "a, b LEFT JOIN c ON c.x = a.x"
// may name any earlier table in the ON condition on the server, and SQLite
// reads it so; PostgreSQL joins c to b alone. Written as CROSS JOINs, the
// list means the same and the condition sees every table before it.
void joinCommaLists(Nodes& nodes) {
    std::size_t listEnd = 0;  // where the last FROM list looked at ends: a FROM inside it has been seen
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isGroup()) {
            joinCommaLists(nodes[i].children);
            continue;
        }
        if (!nodes[i].isWord("from") || i < listEnd) continue;
        std::size_t end = i + 1;
        bool joined = false;
        while (end < nodes.size() && !endsFromList(nodes[end])) {
            if (nodes[end].isWord("join")) joined = true;
            ++end;
        }
        if (joined)
            for (std::size_t k = i + 1; k < end; ++k)
                if (nodes[k].kind == TokenKind::Comma) nodes[k] = Node::leaf(TokenKind::Identifier, " CROSS JOIN ");
        listEnd = end;
    }
}

bool isSubquery(const Node& n) {
    if (!n.isGroup()) return false;
    const std::size_t first = nextSignificant(n.children, 0);
    return first != npos && (n.children[first].isWord("select") || n.children[first].isWord("with"));
}

bool startsJoinOrCondition(const Node& n) {
    for (const char* word : {"join", "left", "right", "inner", "full", "cross", "natural", "on", "using"})
        if (n.isWord(word)) return true;
    return false;
}

// The server reads "FROM (SELECT ...)" without a name for the subquery;
// PostgreSQL 15 needs one: each unnamed subquery of a FROM list gets its own.
void nameSubqueries(Nodes& nodes, TextArena& arena, int& named) {
    std::vector<std::pair<std::size_t, Node>> names;  // added after the level's walk
    std::size_t listEnd = 0;                          // where the last FROM list looked at ends
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isGroup()) {
            nameSubqueries(nodes[i].children, arena, named);
            continue;
        }
        if (!nodes[i].isWord("from") || i < listEnd) continue;
        std::size_t k = i + 1;
        for (; k < nodes.size() && !endsFromList(nodes[k]); ++k) {
            if (!isSubquery(nodes[k])) continue;
            const std::size_t next = nextSignificant(nodes, k + 1);
            if (next != npos && !endsFromList(nodes[next]) && nodes[next].kind != TokenKind::Comma &&
                !startsJoinOrCondition(nodes[next]) && nodes[next].kind != TokenKind::CloseParen)
                continue;  // named already
            names.emplace_back(k, Node::leaf(TokenKind::Identifier, arena.keep(" unnamed_" + std::to_string(++named))));
        }
        listEnd = k;
    }
    insertAfter(nodes, std::move(names));
}

// ora_concat(a, b) as the shared rewrite writes it ->
// nullif(concat(ora_texto(a), ora_texto(b)), ''): each operand as the server
// writes it as text (a date in the session's form, not PostgreSQL's ISO).
void useServerConcatenation(Nodes& nodes) {
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        Node& n = nodes[i];
        if (n.isGroup()) {
            useServerConcatenation(n.children);
            continue;
        }
        if (n.kind != TokenKind::Identifier || n.text != "ora_concat" || i + 1 >= nodes.size() ||
            !nodes[i + 1].isGroup())
            continue;
        Nodes arguments;
        Nodes operand;
        const auto addOperand = [&] {
            arguments.push_back(Node::leaf(TokenKind::Identifier, "ora_compat.ora_texto"));
            arguments.push_back(Node::group(std::move(operand)));
            operand.clear();
        };
        for (Node& child : nodes[i + 1].children) {
            if (child.kind != TokenKind::Comma) {
                operand.push_back(std::move(child));
                continue;
            }
            addOperand();
            arguments.push_back(std::move(child));
        }
        addOperand();
        Node call = Node::group({Node::leaf(TokenKind::Identifier, "concat"), Node::group(std::move(arguments)),
                                 Node::leaf(TokenKind::Comma, ","), Node::leaf(TokenKind::String, "''")});
        nodes[i].text = "nullif";
        nodes[i + 1] = std::move(call);
    }
}

// "CODIGO" -> "codigo": the server folds an unquoted name to upper case, so
// a quoted name in upper case is the same name as the unquoted one (a grid
// orders by "CODIGO" a column selected as codigo). PostgreSQL folds to
// lower case: the quoted name is written so. A quoted name with a lower-case
// letter stays as written, case-sensitive on both servers.
void foldQuotedUpperCaseNames(Nodes& nodes, TextArena& arena) {
    for (Node& n : nodes) {
        if (n.isGroup()) {
            foldQuotedUpperCaseNames(n.children, arena);
            continue;
        }
        if (n.kind != TokenKind::QuotedIdentifier) continue;
        bool hasLower = false;
        for (const char c : n.text) hasLower = hasLower || (c >= 'a' && c <= 'z');
        if (!hasLower) n.text = arena.keep(toLowerAscii(n.text));
    }
}

// a / b -> a / CAST(b AS numeric): the server divides as real numbers (7/2
// is 3.5), PostgreSQL truncates a division of integers. A numeric divisor
// makes the division numeric (or double precision for a floating-point
// dividend); a zero divisor fails on both servers. depth counts the CASE
// ... END divisors this level lies in.
void useRealDivision(Nodes& nodes, std::size_t depth = 0) {
    requireCaseOperandNesting(depth);
    Nodes out;  // the level rebuilt in one sweep
    out.reserve(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isGroup()) useRealDivision(nodes[i].children, depth);
        if (!isOperator(nodes[i], "/")) {
            out.push_back(std::move(nodes[i]));
            continue;
        }
        const std::size_t first = nextSignificant(nodes, i + 1);
        if (previousSignificant(out, out.size()) == npos || first == npos) throw operandMissing("/");
        const std::size_t last = operandEnd(nodes, first, "/");
        for (std::size_t k = i; k < first; ++k) out.push_back(std::move(nodes[k]));
        CallBuilder cast("CAST");
        cast.operand(nodes, first, last);
        // The divisor's own divisions, in its groups ("a / (b / c)") or in a
        // CASE ... END ("a / CASE WHEN x THEN b / c END").
        Node& divisor = cast.appendTo(out);
        useRealDivision(divisor.children, hasCase(divisor.children) ? depth + 1 : depth);
        divisor.children.push_back(Node::leaf(TokenKind::Identifier, " AS numeric"));
        i = last;
    }
    nodes = std::move(out);
}

// ?N -> $K, K counting the distinct parameters of the statement.
void numberParameters(Nodes& nodes, TextArena& arena, std::vector<int>& used,
                      std::unordered_map<int, std::size_t>& numbers) {
    for (Node& n : nodes) {
        if (n.isGroup()) {
            numberParameters(n.children, arena, used, numbers);
            continue;
        }
        if (n.kind != TokenKind::Placeholder) continue;
        if (n.text.size() < 2) throw DialectError(say(kUnnumberedParameter));
        // The server takes at most 65,535 parameters in a statement.
        int number = 0;
        const std::string_view digits = n.text.substr(1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), number);
        if (error != std::errc() || end != digits.data() + digits.size() || number < 1 || number > 65535)
            throw DialectError(say(kParameterOutOfRange, {n.text}));
        const int query = number - 1;
        const auto [known, added] = numbers.try_emplace(query, used.size());
        if (added) used.push_back(query);
        n.text = arena.keep("$" + std::to_string(known->second + 1));
    }
}

// DECODE(e, s1, r1, ..., [d]) -> (CASE WHEN e IS NOT DISTINCT FROM s1 THEN r1
// ... ELSE d END): a null search value matches a null, as on the server.
void rewriteDecode(Nodes& nodes, TextArena& arena) {
    bool tookOut = false;
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        if (nodes[i].isGroup()) {
            rewriteDecode(nodes[i].children, arena);
            continue;
        }
        if (!nodes[i].isWord("decode") || (i > 0 && nodes[i - 1].kind == TokenKind::Dot)) continue;
        const std::size_t open = nextSignificant(nodes, i + 1);
        if (open == npos || !nodes[open].isGroup()) continue;
        rewriteDecode(nodes[open].children, arena);  // a DECODE among its arguments
        std::vector<std::string> arguments(1);
        for (const Node& child : nodes[open].children) {
            if (child.kind == TokenKind::Comma) {
                arguments.emplace_back();
                continue;
            }
            write({child}, arguments.back());
        }
        if (arguments.size() < 3) throw DialectError(say(kDecodeTooShort));
        const std::string subject = "(" + trimmed(arguments[0]) + ")";
        std::string text = "(CASE";
        std::size_t k = 1;
        for (; k + 1 < arguments.size(); k += 2)
            text += " WHEN " + subject + " IS NOT DISTINCT FROM (" + trimmed(arguments[k]) + ") THEN " +
                    trimmed(arguments[k + 1]);
        if (k < arguments.size()) text += " ELSE " + trimmed(arguments[k]);
        text += " END)";
        nodes[i] = Node::leaf(TokenKind::Identifier, arena.keep(std::move(text)));
        for (std::size_t k = i + 1; k <= open; ++k) takeOut(nodes[k]);
        i = open;
        tookOut = true;
    }
    if (tookOut) dropTakenOut(nodes);
}

// The embedded engine runs the same statements, its operators as calls:
// what its rewrite of the operators refuses (calls nested deeper than it
// takes, CASE operands nested too deep, a missing operand) is refused here
// too, with the same message, so that no statement runs on one engine
// only. Found on a copy rewritten as the embedded engine rewrites it.
void requireEmbeddedNesting(const Nodes& nodes) {
    Nodes embedded = nodes;
    TextArena arena;
    rewriteConcatenation(embedded);
    rewriteArithmetic(embedded, arena);
}

OracleToPostgres::Statement translateTokens(const Tokens& tokens, const OracleToPostgres::Config& config) {
    TextArena arena;
    Nodes nodes = buildTree(tokens);
    addMissingFrom(nodes);
    rewriteOuterJoins(nodes);
    requireEmbeddedNesting(nodes);
    int unnamed = 0;
    nameSubqueries(nodes, arena, unnamed);
    joinCommaLists(nodes);
    rewriteServerNames(nodes, {config.sessionTables, arena});
    rewriteConcatenation(nodes);
    useServerConcatenation(nodes);
    useRealDivision(nodes);
    foldQuotedUpperCaseNames(nodes, arena);
    OracleToPostgres::Statement out;
    std::unordered_map<int, std::size_t> numbers;  // a query's parameter -> its place in out.parameters
    numberParameters(nodes, arena, out.parameters, numbers);
    rewriteDecode(nodes, arena);
    out.sql = trimmed(write(nodes));
    return out;
}

}  // namespace

OracleToPostgres::OracleToPostgres(Config config) : config_(std::move(config)) {}

OracleToPostgres::Translation OracleToPostgres::translate(std::string_view sql) const {
    const Tokens tokens = tokenize(sql);
    Translation out;
    out.quotedNames = quotedNames(tokens);
    switch (formOf(tokens)) {
        case StatementForm::SetRole:
            // No statement: the session connects again as the role's login.
            out.roleRequest = parseSetRole(tokens);
            break;
        case StatementForm::Block:
            for (const BlockStatement& statement : splitBlock(tokens)) {
                if (statement.routine.empty()) {
                    out.statements.push_back(translateTokens(statement.tokens, config_));
                    continue;
                }
                const std::string call = "SELECT " + packageFunctionName(statement.routine) + statement.arguments;
                out.statements.push_back(translateTokens(tokenize(call), config_));
            }
            if (out.statements.empty()) out.statements.push_back({"SELECT NULL", {}});
            break;
        case StatementForm::Plain:
            out.statements.push_back(translateTokens(tokens, config_));
            break;
    }
    return out;
}

}  // namespace platform::db::dialect
