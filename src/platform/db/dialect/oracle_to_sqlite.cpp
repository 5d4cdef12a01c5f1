#include "platform/db/dialect/oracle_to_sqlite.h"

#include "platform/db/dialect/concat_rewrite.h"
#include "platform/db/dialect/order_nulls_rewrite.h"
#include "platform/db/dialect/outer_join_rewrite.h"
#include "platform/db/dialect/sql_tree.h"
#include "platform/db/dialect/tokenizer.h"

#include <vector>

namespace platform::db::dialect {
namespace {

using Tokens = std::vector<Token>;

bool isWord(const Token& t, std::string_view lowerWord)
{
    if (t.kind != TokenKind::Identifier || t.text.size() != lowerWord.size()) return false;
    return toLowerAscii(t.text) == lowerWord;
}

std::vector<std::size_t> significantIndices(const Tokens& tokens, std::size_t from = 0, std::size_t to = npos)
{
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < tokens.size() && i < to; ++i)
        if (!isTrivia(tokens[i].kind)) out.push_back(i);
    return out;
}

std::string joined(const Tokens& tokens, std::size_t first, std::size_t last)
{
    std::string out;
    for (std::size_t i = first; i <= last; ++i) out += tokens[i].text;
    return out;
}

std::string trimmed(const std::string& s)
{
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

std::string sqlLiteral(std::string_view text)
{
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// The name a token stands for: a quoted identifier without its quotes.
std::string unquotedName(const Token& t)
{
    if (t.kind != TokenKind::QuotedIdentifier || t.text.size() < 2) return std::string(t.text);
    std::string out;
    const std::string_view inner = t.text.substr(1, t.text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    return out;
}

// "DELETE table" means "DELETE FROM table" on the server.
void addMissingFrom(Nodes& nodes)
{
    const std::size_t first = nextSignificant(nodes, 0);
    if (first == npos || !nodes[first].isWord("delete")) return;
    const std::size_t next = nextSignificant(nodes, first + 1);
    if (next != npos && nodes[next].isWord("from")) return;
    nodes.insert(nodes.begin() + std::ptrdiff_t(first + 1),
                 {Node::leaf(TokenKind::Whitespace, " "), Node::leaf(TokenKind::Identifier, "FROM")});
}

std::string translateTokens(const Tokens& tokens, const OracleToSqlite::Config& config)
{
    TextArena arena;
    Nodes nodes = buildTree(tokens);
    addMissingFrom(nodes);
    rewriteOuterJoins(nodes);
    rewriteNames(nodes, {config.routines, config.sessionTables, arena});
    rewriteConcatenation(nodes);
    addServerNullOrdering(nodes);
    return write(nodes);
}

std::string translateText(std::string_view sql, const OracleToSqlite::Config& config)
{
    return translateTokens(tokenize(sql), config);
}

// SET ROLE name IDENTIFIED BY password -> SELECT ora_set_role('name', 'password').
// Both travel as literals with their quotes doubled, so no password can
// change what the statement does.
std::string translateSetRole(const Tokens& tokens)
{
    std::vector<std::size_t> sig = significantIndices(tokens);
    if (!sig.empty() && tokens[sig.back()].kind == TokenKind::Semicolon) sig.pop_back();
    const auto isName = [&](std::size_t k) {
        return k < sig.size() &&
               (tokens[sig[k]].kind == TokenKind::Identifier || tokens[sig[k]].kind == TokenKind::QuotedIdentifier);
    };
    if (sig.size() < 6 || !isName(2) || !isWord(tokens[sig[3]], "identified") || !isWord(tokens[sig[4]], "by"))
        throw DialectError("SET ROLE is understood only as SET ROLE <role> IDENTIFIED BY <password>.");
    const std::string role = unquotedName(tokens[sig[2]]);
    const std::string password = sig.size() == 6 ? unquotedName(tokens[sig[5]]) : joined(tokens, sig[5], sig.back());
    return "SELECT ora_set_role(" + sqlLiteral(role) + ", " + sqlLiteral(password) + ")";
}

// One statement of an anonymous block. A procedure call, "name" or
// "name(args)" with a dotted name, becomes "SELECT function(args)".
std::string translateBlockStatement(const Tokens& tokens, const OracleToSqlite::Config& config)
{
    const std::vector<std::size_t> sig = significantIndices(tokens);
    if (sig.empty()) return {};
    if (sig.size() == 1 && isWord(tokens[sig[0]], "null")) return {};

    std::size_t k = 0;
    bool call = tokens[sig[0]].kind == TokenKind::Identifier;
    while (call && k + 2 < sig.size() && tokens[sig[k + 1]].kind == TokenKind::Dot &&
           tokens[sig[k + 2]].kind == TokenKind::Identifier)
        k += 2;
    const std::size_t nameEnd = k;
    std::string arguments = "()";
    if (call && k + 1 < sig.size()) {
        // The rest must be one parenthesised argument list.
        call = tokens[sig[k + 1]].kind == TokenKind::OpenParen && tokens[sig.back()].kind == TokenKind::CloseParen;
        int depth = 0;
        for (std::size_t i = sig[k + 1]; call && i <= sig.back(); ++i) {
            if (tokens[i].kind == TokenKind::OpenParen) ++depth;
            if (tokens[i].kind == TokenKind::CloseParen && --depth == 0 && i != sig.back()) call = false;
        }
        if (call) arguments = joined(tokens, sig[k + 1], sig.back());
    }
    if (call && nameEnd == 0) {
        const Token& word = tokens[sig[0]];
        if (isWord(word, "commit") || isWord(word, "rollback")) call = false;
    }
    if (!call) return trimmed(translateTokens(tokens, config));
    const std::string name = routineFunctionName(joined(tokens, sig[0], sig[nameEnd]));
    return trimmed(translateText("SELECT " + name + arguments, config));
}

// BEGIN stmt; stmt; END; -> "stmt1; stmt2": the statements, translated, one
// after another (see the class comment on how the caller runs them).
std::string translateBlock(const Tokens& tokens, std::size_t begin, const OracleToSqlite::Config& config)
{
    std::vector<std::size_t> sig = significantIndices(tokens, begin + 1);
    if (!sig.empty() && tokens[sig.back()].kind == TokenKind::Semicolon) sig.pop_back();
    if (sig.empty() || !isWord(tokens[sig.back()], "end"))
        throw DialectError("An anonymous block must end with END; (BEGIN statement; ... END;).");
    const std::size_t end = sig.back();

    std::vector<std::string> statements;
    Tokens current;
    int depth = 0;
    const auto flush = [&] {
        std::string s = translateBlockStatement(current, config);
        if (!s.empty()) statements.push_back(std::move(s));
        current.clear();
    };
    for (std::size_t i = begin + 1; i < end; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::OpenParen) ++depth;
        if (t.kind == TokenKind::CloseParen && depth > 0) --depth;
        if (t.kind == TokenKind::Semicolon && depth == 0) {
            flush();
            continue;
        }
        current.push_back(t);
    }
    flush();
    if (statements.empty()) return "SELECT NULL";
    std::string out;
    for (const std::string& s : statements) {
        if (!out.empty()) out += "; ";
        out += s;
    }
    return out;
}

}  // namespace

OracleToSqlite::OracleToSqlite(Config config) : config_(std::move(config)) {}

std::string OracleToSqlite::translate(std::string_view sql) const
{
    const Tokens tokens = tokenize(sql);
    const std::vector<std::size_t> sig = significantIndices(tokens);
    if (sig.empty()) return std::string(sql);
    const Token& first = tokens[sig[0]];
    if (isWord(first, "begin")) return translateBlock(tokens, sig[0], config_);
    if (isWord(first, "set") && sig.size() > 1 && isWord(tokens[sig[1]], "role")) return translateSetRole(tokens);
    return translateTokens(tokens, config_);
}

}  // namespace platform::db::dialect
