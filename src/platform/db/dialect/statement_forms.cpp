/*
 * Tells a statement's form from its tokens and takes apart the two special forms: a block into its
 * statements, SET ROLE into role and password. Decisions go by the significant tokens, reached
 * through lists of their indices, while extracted text is joined from the full token list and so
 * keeps the blanks and comments inside it. splitBlock and parseSetRole rely on formOf's answer:
 * neither checks the opening BEGIN or SET ROLE again. addMissingFrom alone works on the node tree
 * instead of tokens.
 */
#include "platform/db/dialect/statement_forms.h"

#include "platform/core/message_language.h"
#include "platform/db/dialect/dialect_error.h"

namespace platform::db::dialect {
namespace {

constexpr Message kSetRoleForm{"SET ROLE só é entendido como SET ROLE <função> IDENTIFIED BY <senha>.",
                               "SET ROLE solo se entiende como SET ROLE <rol> IDENTIFIED BY <contraseña>.",
                               "SET ROLE is understood only as SET ROLE <role> IDENTIFIED BY <password>."};
constexpr Message kBlockWithoutEnd{"Um bloco anônimo deve terminar com END; (BEGIN comando; ... END;).",
                                   "Un bloque anónimo debe terminar con END; (BEGIN sentencia; ... END;).",
                                   "An anonymous block must end with END; (BEGIN statement; ... END;)."};

using Tokens = std::vector<Token>;

// Returns positions in the full list rather than copies of tokens, so a caller can step over
// trivia and still join the original text between two of them. The range is half-open: from is
// included, to is not.
std::vector<std::size_t> significantIndices(const Tokens& tokens, std::size_t from = 0, std::size_t to = npos) {
    std::vector<std::size_t> out;
    for (std::size_t i = from; i < tokens.size() && i < to; ++i)
        if (!isTrivia(tokens[i].kind)) out.push_back(i);
    return out;
}

// Both ends are included, unlike the range of significantIndices, and trivia between them is kept.
std::string joined(const Tokens& tokens, std::size_t first, std::size_t last) {
    std::string out;
    for (std::size_t i = first; i <= last; ++i) out += tokens[i].text;
    return out;
}

// The name a token stands for: a quoted identifier without its quotes.
std::string unquotedName(const Token& t) {
    // Other kinds come back as written. For a quoted name the outer quotes are cut first, then
    // each doubled quote inside is reduced to one: "a""b" gives a"b.
    if (t.kind != TokenKind::QuotedIdentifier || t.text.size() < 2) return std::string(t.text);
    std::string out;
    const std::string_view inner = t.text.substr(1, t.text.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
    }
    return out;
}

// A procedure call, "name" or "name(args)" with a dotted name, fills in
// the statement's routine and arguments.
void recogniseCall(BlockStatement& statement) {
    const Tokens& tokens = statement.tokens;
    // The statement must hold at least one significant token, because sig[0] is read at once;
    // flush in splitBlock makes sure of it.
    const std::vector<std::size_t> sig = significantIndices(tokens);
    std::size_t k = 0;
    bool call = tokens[sig[0]].kind == TokenKind::Identifier;
    // Each round takes a dot and the identifier after it, leaving k on the last part of the name.
    // For pkg.proc(1) k goes from 0 to 2, and sig[3] is the parenthesis.
    while (call && k + 2 < sig.size() && tokens[sig[k + 1]].kind == TokenKind::Dot &&
           tokens[sig[k + 2]].kind == TokenKind::Identifier)
        k += 2;
    const std::size_t nameEnd = k;
    std::string arguments = "()";
    if (call && k + 1 < sig.size()) {
        // The rest must be one parenthesised argument list.
        call = tokens[sig[k + 1]].kind == TokenKind::OpenParen && tokens[sig.back()].kind == TokenKind::CloseParen;
        int depth = 0;
        // The parenthesis opened first must close at the very last significant token. In f(1,
        // g(2)) the depth runs 1, 2, 1, 0 and ends there, so it is a call; in f(1) + (2) it
        // reaches 0 too early, so it is not.
        for (std::size_t i = sig[k + 1]; call && i <= sig.back(); ++i) {
            if (tokens[i].kind == TokenKind::OpenParen) ++depth;
            if (tokens[i].kind == TokenKind::CloseParen && --depth == 0 && i != sig.back()) call = false;
        }
        if (call) arguments = joined(tokens, sig[k + 1], sig.back());
    }
    // A bare COMMIT or ROLLBACK looks just like a call without arguments. A dotted name that
    // merely starts with such a word stays a call.
    if (call && nameEnd == 0) {
        const Token& word = tokens[sig[0]];
        if (isWord(word, "commit") || isWord(word, "rollback")) call = false;
    }
    // Routine and arguments stay empty for anything that is not a call; an empty routine is how
    // the reader of a BlockStatement tells the difference.
    if (!call) return;
    statement.routine = joined(tokens, sig[0], sig[nameEnd]);
    statement.arguments = std::move(arguments);
}

}  // namespace

bool isWord(const Token& t, std::string_view lowerWord) {
    // lowerWord must already be in lower case. Comparing lengths first avoids building a lowered
    // copy for most mismatches, and a quoted name never counts as a keyword.
    if (t.kind != TokenKind::Identifier || t.text.size() != lowerWord.size()) return false;
    return toLowerAscii(t.text) == lowerWord;
}

// O'Brien becomes 'O''Brien', and empty text becomes a pair of quotes.
std::string sqlLiteral(std::string_view text) {
    std::string out = "'";
    for (char c : text) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

std::string trimmed(const std::string& s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t b = 0, e = s.size();
    while (b < e && blank(s[b])) ++b;
    while (e > b && blank(s[e - 1])) --e;
    return s.substr(b, e - b);
}

StatementForm formOf(const Tokens& tokens) {
    const std::vector<std::size_t> sig = significantIndices(tokens);
    if (sig.empty()) return StatementForm::Plain;
    if (isWord(tokens[sig[0]], "begin")) return StatementForm::Block;
    if (isWord(tokens[sig[0]], "set") && sig.size() > 1 && isWord(tokens[sig[1]], "role"))
        return StatementForm::SetRole;
    return StatementForm::Plain;
}

RoleRequest parseSetRole(const Tokens& tokens) {
    std::vector<std::size_t> sig = significantIndices(tokens);
    // One closing semicolon is dropped so that it cannot become part of the password.
    if (!sig.empty() && tokens[sig.back()].kind == TokenKind::Semicolon) sig.pop_back();
    const auto isName = [&](std::size_t k) {
        return k < sig.size() &&
               (tokens[sig[k]].kind == TokenKind::Identifier || tokens[sig[k]].kind == TokenKind::QuotedIdentifier);
    };
    // Six significant tokens are the least the form can have: SET, ROLE, the role, IDENTIFIED, BY
    // and one for the password. The size test comes first because the later ones index sig[3] and
    // sig[4] directly.
    if (sig.size() < 6 || !isName(2) || !isWord(tokens[sig[3]], "identified") || !isWord(tokens[sig[4]], "by"))
        throw DialectError(say(kSetRoleForm));
    // A password of one token loses its quotes if it has them. A longer one is taken as written:
    // abc-123 is three tokens, which makes eight in all, and is joined back to abc-123.
    return {unquotedName(tokens[sig[2]]),
            sig.size() == 6 ? unquotedName(tokens[sig[5]]) : joined(tokens, sig[5], sig.back())};
}

std::vector<BlockStatement> splitBlock(const Tokens& tokens) {
    const std::vector<std::size_t> all = significantIndices(tokens);
    const std::size_t begin = all.at(0);
    // The search starts after BEGIN, so that word can never be taken for part of the content or
    // for the closing END.
    std::vector<std::size_t> sig = significantIndices(tokens, begin + 1);
    if (!sig.empty() && tokens[sig.back()].kind == TokenKind::Semicolon) sig.pop_back();
    if (sig.empty() || !isWord(tokens[sig.back()], "end")) throw DialectError(say(kBlockWithoutEnd));
    const std::size_t end = sig.back();

    std::vector<BlockStatement> statements;
    BlockStatement current;
    int depth = 0;
    const auto flush = [&] {
        const std::vector<std::size_t> inner = significantIndices(current.tokens);
        // A statement with nothing but trivia, as between two semicolons, is dropped just like
        // NULL.
        const bool empty = inner.empty() || (inner.size() == 1 && isWord(current.tokens[inner[0]], "null"));
        if (!empty) {
            recogniseCall(current);
            statements.push_back(std::move(current));
        }
        // Runs for dropped statements too, so their tokens do not leak into the next one.
        current = {};
    };
    for (std::size_t i = begin + 1; i < end; ++i) {
        const Token& t = tokens[i];
        if (t.kind == TokenKind::OpenParen) ++depth;
        // A stray closing parenthesis must not push the depth below zero, or later semicolons
        // would no longer separate statements.
        if (t.kind == TokenKind::CloseParen && depth > 0) --depth;
        if (t.kind == TokenKind::Semicolon && depth == 0) {
            flush();
            continue;
        }
        current.tokens.push_back(t);
    }
    // The last statement may stand before END without a semicolon of its own, so what has been
    // gathered is flushed once more.
    flush();
    return statements;
}

void addMissingFrom(Nodes& nodes) {
    const std::size_t first = nextSignificant(nodes, 0);
    if (first == npos || !nodes[first].isWord("delete")) return;
    const std::size_t next = nextSignificant(nodes, first + 1);
    if (next != npos && nodes[next].isWord("from")) return;
    // The blank goes in before FROM because the original blank after DELETE now follows it: DELETE
    // t becomes DELETE FROM t. Both texts are string literals, so the views in the new nodes stay
    // valid.
    nodes.insert(nodes.begin() + std::ptrdiff_t(first + 1),
                 {Node::leaf(TokenKind::Whitespace, " "), Node::leaf(TokenKind::Identifier, "FROM")});
}

}  // namespace platform::db::dialect
