/*
 * Checks how SQL text is cut into tokens, in two ways: that no character is lost, and that each
 * piece gets the right kind. The first uses the joined token texts, the second the list of kinds
 * and texts, with or without whitespace and comments.
 */
#include "platform/db/dialect/tokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using platform::db::dialect::Token;
using platform::db::dialect::tokenize;
using platform::db::dialect::TokenKind;

namespace {

std::string joined(const std::vector<Token>& tokens) {
    std::string out;
    for (const Token& t : tokens) out += t.text;
    return out;
}

// Drops whitespace and comments, so the expected lists below hold just the tokens that carry
// meaning.
std::vector<std::pair<TokenKind, std::string>> significant(const std::string& sql) {
    std::vector<std::pair<TokenKind, std::string>> out;
    for (const Token& t : tokenize(sql))
        if (!platform::db::dialect::isTrivia(t.kind)) out.emplace_back(t.kind, std::string(t.text));
    return out;
}

}  // namespace

// Text that is not rewritten can only be handed on unchanged if the tokens cover every character.
// That includes broken input: an unclosed comment, literal or name must still come back whole, as
// must stray characters such as % and @.
TEST(DialectTokenizer, JoiningTheTokensGivesTheTextBack) {
    const std::vector<std::string> texts = {
        "",
        "select 1 from dual",
        "select 'it''s' \"a \"\"b\"\" c\" from t -- note 'x\r\n where a<>b and c!=d or e<=f and g>=h",
        "/* unterminated comment",
        "'unterminated literal",
        "\"unterminated name",
        "x||y||'z' f.a(+) = b.c and f.d( + )=1 ?1 ?23 ? 1.5e10 .5 12. 1e",
        "select ção, \"Descrição\" from tábua /*PRG# 351*/\r\n",
        "a^=b :x :: % @ $",
    };
    for (const std::string& t : texts) EXPECT_EQ(joined(tokenize(t)), t) << t;
}

TEST(DialectTokenizer, RecognisesEachKindOfToken) {
    using K = TokenKind;
    // Some cases mark a border between kinds. "(+)" is one token, blanks inside allowed, but
    // "(+1)" is four, because a number follows the sign. "1ABC" splits into the number 1 and the
    // name ABC.
    const std::vector<std::pair<std::string, std::vector<std::pair<K, std::string>>>> cases = {
        {"'it''s'", {{K::String, "'it''s'"}}},
        {"\"USER\"", {{K::QuotedIdentifier, "\"USER\""}}},
        {"a||b", {{K::Identifier, "a"}, {K::Operator, "||"}, {K::Identifier, "b"}}},
        {"f.id(+)", {{K::Identifier, "f"}, {K::Dot, "."}, {K::Identifier, "id"}, {K::OuterJoinMark, "(+)"}}},
        {"f.id( + )", {{K::Identifier, "f"}, {K::Dot, "."}, {K::Identifier, "id"}, {K::OuterJoinMark, "( + )"}}},
        {"(+1)", {{K::OpenParen, "("}, {K::Operator, "+"}, {K::Number, "1"}, {K::CloseParen, ")"}}},
        {"a<>b!=c<=d>=e^=f",
         {{K::Identifier, "a"},
          {K::Operator, "<>"},
          {K::Identifier, "b"},
          {K::Operator, "!="},
          {K::Identifier, "c"},
          {K::Operator, "<="},
          {K::Identifier, "d"},
          {K::Operator, ">="},
          {K::Identifier, "e"},
          {K::Operator, "^="},
          {K::Identifier, "f"}}},
        {"?1 ?123 ?", {{K::Placeholder, "?1"}, {K::Placeholder, "?123"}, {K::Placeholder, "?"}}},
        {"12 1.5 .5 1e10 2E-3",
         {{K::Number, "12"}, {K::Number, "1.5"}, {K::Number, ".5"}, {K::Number, "1e10"}, {K::Number, "2E-3"}}},
        {"x$1 a#b _c", {{K::Identifier, "x$1"}, {K::Identifier, "a#b"}, {K::Identifier, "_c"}}},
        {"ção", {{K::Identifier, "ção"}}},
        {"a,b;c",
         {{K::Identifier, "a"}, {K::Comma, ","}, {K::Identifier, "b"}, {K::Semicolon, ";"}, {K::Identifier, "c"}}},
        {"1ABC", {{K::Number, "1"}, {K::Identifier, "ABC"}}},
        {"-- SYSDATE\nx", {{K::Identifier, "x"}}},
        {"/* a || b */x", {{K::Identifier, "x"}}},
    };
    for (const auto& [sql, expected] : cases) EXPECT_EQ(significant(sql), expected) << sql;
}

TEST(DialectTokenizer, CommentsAndLiteralsAreSingleTokens) {
    // Whichever comment or literal opens first wins: the quote in the line comment starts no
    // literal, and the comment marks inside the literal start no comment. The line comment ends
    // before the LF, which becomes whitespace of its own.
    const auto tokens = tokenize("a -- c1 'x\n/* c2 -- */ 'lit -- /* ' b");
    std::vector<std::pair<TokenKind, std::string>> kinds;
    for (const Token& t : tokens) kinds.emplace_back(t.kind, std::string(t.text));
    const std::vector<std::pair<TokenKind, std::string>> expected = {
        {TokenKind::Identifier, "a"},
        {TokenKind::Whitespace, " "},
        {TokenKind::LineComment, "-- c1 'x"},
        {TokenKind::Whitespace, "\n"},
        {TokenKind::BlockComment, "/* c2 -- */"},
        {TokenKind::Whitespace, " "},
        {TokenKind::String, "'lit -- /* '"},
        {TokenKind::Whitespace, " "},
        {TokenKind::Identifier, "b"},
    };
    EXPECT_EQ(kinds, expected);
}
