/*
 * Cuts SQL text into tokens in one pass from left to right, without copying: each token is a view,
 * so the text must outlive the tokens. Scanner::run notes where a token starts, lets scanOne
 * choose the kind from the current character and the next and move pos_ past it, then slices out
 * what lies between. Each call of scanOne moves pos_ forward by at least one character, which is
 * what ends the loop and leaves no gaps. quotedNames reads the finished tokens afterwards.
 */
#include "platform/db/dialect/tokenizer.h"

namespace platform::db::dialect {
namespace {

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Bytes of multi-byte UTF-8 sequences count as letters, so accented names
// stay whole.
bool isNameStart(char c) {
    // The cast matters where char is signed: there the bytes from 0x80 up are negative and would
    // fail the comparison.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Digits, $ and # may continue a name but not begin one, so a1$ is one identifier while a leading
// $ becomes an operator.
bool isNamePart(char c) { return isNameStart(c) || isDigit(c) || c == '$' || c == '#'; }

class Scanner {
public:
    explicit Scanner(std::string_view text) : s_(text) {}

    std::vector<Token> run() {
        std::vector<Token> out;
        // A guess at the token count that saves regrowing the vector; nothing depends on it being
        // right.
        out.reserve(s_.size() / 3 + 4);
        while (pos_ < s_.size()) {
            const std::size_t start = pos_;
            const TokenKind kind = scanOne();
            out.push_back({kind, s_.substr(start, pos_ - start)});
        }
        return out;
    }

private:
    // Reading past the end gives NUL, which matches none of the characters looked for, so
    // lookahead needs no bounds check of its own.
    char at(std::size_t i) const { return i < s_.size() ? s_[i] : '\0'; }

    TokenKind scanOne() {
        const char c = s_[pos_];
        const char n = at(pos_ + 1);
        if (isSpace(c)) {
            while (pos_ < s_.size() && isSpace(s_[pos_])) ++pos_;
            return TokenKind::Whitespace;
        }
        // Comments are tested before the operators; otherwise -- would come out as two minus
        // signs. The scan stops before the line break, which then starts a whitespace token.
        if (c == '-' && n == '-') {
            while (pos_ < s_.size() && s_[pos_] != '\n') ++pos_;
            return TokenKind::LineComment;
        }
        if (c == '/' && n == '*') {
            const std::size_t end = s_.find("*/", pos_ + 2);
            pos_ = end == std::string_view::npos ? s_.size() : end + 2;
            return TokenKind::BlockComment;
        }
        if (c == '\'') {
            quoted('\'');
            return TokenKind::String;
        }
        if (c == '"') {
            quoted('"');
            return TokenKind::QuotedIdentifier;
        }
        // Must come before the switch, where a dot is a token of its own: .5 is a number, but the
        // dot in a.b is not.
        if (isDigit(c) || (c == '.' && isDigit(n))) {
            number();
            return TokenKind::Number;
        }
        if (isNameStart(c)) {
            while (pos_ < s_.size() && isNamePart(s_[pos_])) ++pos_;
            return TokenKind::Identifier;
        }
        if (c == '?') {
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
            return TokenKind::Placeholder;
        }
        if (c == '(') {
            // The mark is tried first, since once the parenthesis is consumed alone the plus would
            // become an ordinary operator.
            if (outerJoinMark()) return TokenKind::OuterJoinMark;
            ++pos_;
            return TokenKind::OpenParen;
        }
        // Everything left is at least one character long. The cases below add a second one for
        // pairs such as || or <=, with n still holding the character after c.
        ++pos_;
        switch (c) {
            case ')':
                return TokenKind::CloseParen;
            case ',':
                return TokenKind::Comma;
            case ';':
                return TokenKind::Semicolon;
            case '.':
                return TokenKind::Dot;
            case '|':
                if (n == '|') ++pos_;
                return TokenKind::Operator;
            case '<':
                if (n == '>' || n == '=') ++pos_;
                return TokenKind::Operator;
            case '>':
            case '!':
            case '^':
                if (n == '=') ++pos_;
                return TokenKind::Operator;
            default:
                return TokenKind::Operator;
        }
    }

    // A literal or quoted name: the doubled quote character stands for one.
    void quoted(char q) {
        ++pos_;
        while (pos_ < s_.size()) {
            if (s_[pos_] == q) {
                // Stepping over both quotes keeps 'it''s' a single token. Without a closing quote
                // the loop runs to the end of the text.
                if (at(pos_ + 1) == q) {
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return;
            }
            ++pos_;
        }
    }

    void number() {
        while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        // "1..2" is no number with a fraction; a lone dot after digits is.
        if (at(pos_) == '.' && at(pos_ + 1) != '.') {
            ++pos_;
            while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
        }
        const char e = at(pos_);
        if (e == 'e' || e == 'E') {
            std::size_t p = pos_ + 1;
            if (at(p) == '+' || at(p) == '-') ++p;
            // pos_ moves only once a digit is found after the e and its optional sign. 1e+5 is
            // therefore one number, while 1e+x gives 1, e, + and x.
            if (isDigit(at(p))) {
                pos_ = p;
                while (pos_ < s_.size() && isDigit(s_[pos_])) ++pos_;
            }
        }
    }

    // "(+)", blanks allowed around the plus. Nothing else can be written that
    // way, so the three characters always form the mark.
    bool outerJoinMark() {
        // Works on a copy of the position, so a failed attempt such as (+1) leaves pos_ at the
        // parenthesis for the caller.
        std::size_t p = pos_ + 1;
        while (p < s_.size() && isSpace(s_[p])) ++p;
        if (at(p) != '+') return false;
        ++p;
        while (p < s_.size() && isSpace(s_[p])) ++p;
        if (at(p) != ')') return false;
        pos_ = p + 1;
        return true;
    }

    std::string_view s_;
    std::size_t pos_ = 0;
};

}  // namespace

std::vector<Token> tokenize(std::string_view sql) { return Scanner(sql).run(); }

std::set<std::string> quotedNames(const std::vector<Token>& tokens) {
    std::set<std::string> names;
    for (const Token& t : tokens)
        if (t.kind == TokenKind::QuotedIdentifier && t.text.size() >= 2) {
            std::string name;
            // Starts after the opening quote and stops before the last character, which also keeps
            // the look at i + 1 inside the text. "a""b" yields a"b, and a name written twice is
            // stored once.
            for (std::size_t i = 1; i + 1 < t.text.size(); ++i) {
                name += t.text[i];
                if (t.text[i] == '"' && t.text[i + 1] == '"') ++i;
            }
            names.insert(std::move(name));
        }
    return names;
}

}  // namespace platform::db::dialect
