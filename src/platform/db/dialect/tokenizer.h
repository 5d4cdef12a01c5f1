#pragma once
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::dialect {

enum class TokenKind {
    Whitespace,        // blanks, tabs, line breaks
    LineComment,       // -- up to the end of the line (the line break is whitespace)
    BlockComment,      // /* ... */ (an unterminated one runs to the end of the text)
    String,            // '...' with '' standing for one quote
    QuotedIdentifier,  // "..." with "" standing for one double quote
    Number,            // 12, 12.5, .5, 1e10
    Identifier,        // names and keywords: a letter or '_' then letters, digits, '_', '$', '#'
    Placeholder,       // ?, ?1, ?123: a parameter as the query layer writes it
    OuterJoinMark,     // (+), also with blanks inside: ( + )
    Operator,          // || <> != ^= <= >= = < > + - * / % : and any other single character
    OpenParen,
    CloseParen,
    Comma,
    Semicolon,
    Dot,
};

// One token: a view into the text given to tokenize().
struct Token {
    TokenKind kind;
    std::string_view text;
};

// Splits SQL text into tokens. Every character belongs to exactly one token,
// so joining the texts of the tokens gives the input back unchanged. Never
// fails: an unterminated literal, quoted name or comment becomes one token up
// to the end of the text and the engine reports it.
std::vector<Token> tokenize(std::string_view sql);

// The names written in double quotes, without the quotes (a doubled quote
// inside stands for one).
std::set<std::string> quotedNames(const std::vector<Token>& tokens);

// Whitespace and comments: tokens that carry no meaning for the statement.
inline bool isTrivia(TokenKind kind) {
    return kind == TokenKind::Whitespace || kind == TokenKind::LineComment || kind == TokenKind::BlockComment;
}

}  // namespace platform::db::dialect
