#include "platform/db/dialect/oracle_functions.h"

#include "platform/db/dialect/oracle_formats.h"

#include <sqlite3.h>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::dialect {
namespace {

std::string_view textOf(sqlite3_value* v) {
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? std::string_view(p, std::size_t(sqlite3_value_bytes(v))) : std::string_view();
}

void resultText(sqlite3_context* ctx, const std::string& text) {
    sqlite3_result_text(ctx, text.data(), int(text.size()), SQLITE_TRANSIENT);
}

void resultError(sqlite3_context* ctx, const std::string& message) {
    sqlite3_result_error(ctx, message.data(), int(message.size()));
}

bool isNumeric(sqlite3_value* v) {
    const int t = sqlite3_value_type(v);
    return t == SQLITE_INTEGER || t == SQLITE_FLOAT;
}

// A number's text as the server writes it; other values as stored.
std::string plainText(sqlite3_value* v) {
    switch (sqlite3_value_type(v)) {
        case SQLITE_INTEGER:
            return oracleNumberText(std::int64_t(sqlite3_value_int64(v)));
        case SQLITE_FLOAT:
            return oracleNumberText(sqlite3_value_double(v));
        default:
            return std::string(textOf(v));
    }
}

// An ISO date's text in the session's date format; any other value plainly.
std::string displayText(sqlite3_value* v) {
    if (sqlite3_value_type(v) == SQLITE_TEXT)
        if (auto date = parseIsoDateTime(textOf(v))) return nlsDateText(*date);
    return plainText(v);
}

void resultNumber(sqlite3_context* ctx, double value) {
    if (std::trunc(value) == value && std::fabs(value) < 9.2e18) sqlite3_result_int64(ctx, sqlite3_int64(value));
    else sqlite3_result_double(ctx, value);
}

template <bool Upper>
void changeCase(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string in = displayText(argv[0]);
    const QString s = QString::fromUtf8(in.data(), qsizetype(in.size()));
    const QByteArray out = (Upper ? s.toUpper() : s.toLower()).toUtf8();
    sqlite3_result_text(ctx, out.constData(), int(out.size()), SQLITE_TRANSIENT);
}

void toChar(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    sqlite3_value* x = argv[0];
    if (sqlite3_value_type(x) == SQLITE_NULL || (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    if (argc == 1) return resultText(ctx, displayText(x));
    const std::string format(textOf(argv[1]));
    try {
        if (isNumeric(x)) return resultText(ctx, formatNumber(sqlite3_value_double(x), format));
        const std::string_view text = textOf(x);
        if (auto date = parseIsoDateTime(text)) return resultText(ctx, formatDate(*date, format));
        if (auto number = parseNumberText(text)) return resultText(ctx, formatNumber(*number, format));
        resultError(ctx, "TO_CHAR: '" + std::string(text) + "' is neither a number nor a date.");
    } catch (const FormatError& e) {
        resultError(ctx, e.what());
    }
}

// The digits argument of TRUNC and ROUND: beyond a few hundred places either
// way the result no longer changes, so larger counts are cut to those.
int digitsArgument(sqlite3_value* v) { return int(std::clamp<sqlite3_int64>(sqlite3_value_int64(v), -1000, 1000)); }

// TRUNC(x[, format or digits]) and ROUND(x[, format or digits]) of a date or
// a number; a text is read as either.
template <bool Round>
void dateOrNumberRounding(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    const char* name = Round ? "ROUND" : "TRUNC";
    sqlite3_value* x = argv[0];
    if (sqlite3_value_type(x) == SQLITE_NULL || (argc == 2 && sqlite3_value_type(argv[1]) == SQLITE_NULL))
        return sqlite3_result_null(ctx);
    try {
        const int digits = argc == 2 && !(sqlite3_value_type(x) == SQLITE_TEXT && parseIsoDateTime(textOf(x)))
                               ? digitsArgument(argv[1])
                               : 0;
        if (sqlite3_value_type(x) == SQLITE_INTEGER && digits >= 0)
            return sqlite3_result_int64(ctx, sqlite3_value_int64(x));
        std::optional<double> number;
        if (isNumeric(x)) {
            number = sqlite3_value_double(x);
        } else {
            const std::string_view text = textOf(x);
            if (auto date = parseIsoDateTime(text)) {
                const std::string format = argc == 2 ? std::string(textOf(argv[1])) : "DD";
                return resultText(ctx, Round ? roundDate(*date, format) : truncateDate(*date, format));
            }
            number = parseNumberText(text);
            if (!number)
                return resultError(ctx,
                                   std::string(name) + ": '" + std::string(text) + "' is neither a number nor a date.");
        }
        // A whole result is an integer, as the server's number shows it.
        resultNumber(ctx, Round ? roundNumber(*number, digits) : truncateNumber(*number, digits));
    } catch (const FormatError& e) {
        resultError(ctx, e.what());
    }
}

// Equality as DECODE sees it: NULL matches NULL; a number and a text that
// reads as a number compare as numbers.
bool decodeMatches(sqlite3_value* a, sqlite3_value* b) {
    const int ta = sqlite3_value_type(a), tb = sqlite3_value_type(b);
    if (ta == SQLITE_NULL || tb == SQLITE_NULL) return ta == tb;
    if (isNumeric(a) || isNumeric(b)) {
        if (ta == SQLITE_INTEGER && tb == SQLITE_INTEGER) return sqlite3_value_int64(a) == sqlite3_value_int64(b);
        const auto number = [](sqlite3_value* v) -> std::optional<double> {
            if (isNumeric(v)) return sqlite3_value_double(v);
            return parseNumberText(textOf(v));
        };
        const auto x = number(a), y = number(b);
        return x && y && *x == *y;
    }
    if (ta == SQLITE_BLOB || tb == SQLITE_BLOB) {
        const int n = sqlite3_value_bytes(a);
        if (n != sqlite3_value_bytes(b)) return false;
        // An empty blob has no data pointer at all.
        return n == 0 || std::memcmp(sqlite3_value_blob(a), sqlite3_value_blob(b), std::size_t(n)) == 0;
    }
    return textOf(a) == textOf(b);
}

void decode(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (argc < 3) return resultError(ctx, "DECODE needs an expression, a search value and a result.");
    int i = 1;
    for (; i + 1 < argc; i += 2)
        if (decodeMatches(argv[0], argv[i])) return sqlite3_result_value(ctx, argv[i + 1]);
    if (i < argc) return sqlite3_result_value(ctx, argv[i]);  // the default
    sqlite3_result_null(ctx);
}

void concat(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    std::string out;
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) != SQLITE_NULL) out += displayText(argv[i]);
    if (out.empty()) return sqlite3_result_null(ctx);  // the server's empty text is NULL
    resultText(ctx, out);
}

// UTF-8 to code points; a broken sequence counts its bytes one by one.
std::u32string codePoints(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        int len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
        if (len == 0 || i + std::size_t(len) > s.size()) {
            out += char32_t(c);
            ++i;
            continue;
        }
        char32_t cp = len == 1 ? c : c & (0x7F >> len);
        for (int k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + std::size_t(k)]) & 0x3F);
        out += cp;
        i += std::size_t(len);
    }
    return out;
}

// '%' any run of characters, '_' one character, escape makes the next
// pattern character literal. Letter case counts.
bool likeMatch(const std::u32string& p, const std::u32string& s, char32_t escape, bool hasEscape) {
    std::size_t pi = 0, si = 0;
    std::size_t starP = std::u32string::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size()) {
            char32_t pc = p[pi];
            if (hasEscape && pc == escape && pi + 1 < p.size()) {
                if (p[pi + 1] == s[si]) {
                    pi += 2;
                    ++si;
                    continue;
                }
            } else if (pc == U'%') {
                starP = pi++;
                starS = si;
                continue;
            } else if (pc == U'_' || pc == s[si]) {
                ++pi;
                ++si;
                continue;
            }
        }
        if (starP == std::u32string::npos) return false;
        pi = starP + 1;
        si = ++starS;
    }
    while (pi < p.size() && p[pi] == U'%') ++pi;
    return pi == p.size();
}

void like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    char32_t escape = 0;
    if (argc == 3) {
        const std::u32string e = codePoints(textOf(argv[2]));
        if (e.size() != 1) return resultError(ctx, "The ESCAPE of LIKE must be one character.");
        escape = e[0];
    }
    const std::u32string pattern = codePoints(plainText(argv[0]));
    const std::u32string text = codePoints(displayText(argv[1]));
    sqlite3_result_int(ctx, likeMatch(pattern, text, escape, argc == 3) ? 1 : 0);
}

// --- arithmetic --------------------------------------------------------------

// An operand of + - / as the server reads it: a number, a date (an ISO text),
// a text that reads as a number, or NULL.
struct Operand {
    enum class Kind { Null, Integer, Real, Date, Invalid } kind = Kind::Null;
    std::int64_t integer = 0;
    double real = 0;
    IsoDateTime date;
    double number() const { return kind == Kind::Integer ? double(integer) : real; }
};

Operand operand(sqlite3_value* v) {
    Operand o;
    switch (sqlite3_value_type(v)) {
        case SQLITE_NULL:
            break;
        case SQLITE_INTEGER:
            o.kind = Operand::Kind::Integer;
            o.integer = sqlite3_value_int64(v);
            break;
        case SQLITE_FLOAT:
            o.kind = Operand::Kind::Real;
            o.real = sqlite3_value_double(v);
            break;
        case SQLITE_TEXT: {
            const std::string_view text = textOf(v);
            if (auto date = parseIsoDateTime(text)) {
                o.kind = Operand::Kind::Date;
                o.date = *date;
            } else if (auto number = parseNumberText(text)) {
                o.kind = Operand::Kind::Real;
                o.real = *number;
            } else {
                o.kind = Operand::Kind::Invalid;
            }
            break;
        }
        default:
            o.kind = Operand::Kind::Invalid;
    }
    return o;
}

QDateTime moment(const IsoDateTime& d) {
    return QDateTime(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second), Qt::UTC);
}

// What one + or - gives: a value, or the server's error.
struct Step {
    Operand value;
    const char* error = nullptr;
};

Step failed(const char* error) { return {{}, error}; }

Operand number(double value) {
    Operand o;
    if (std::isnan(value)) return o;  // SQLite keeps no NaN: it reads as NULL
    o.kind = Operand::Kind::Real;
    o.real = value;
    return o;
}

// A number that is whole stays an integer, as resultNumber returns it.
Operand wholeOrReal(double value) {
    if (std::trunc(value) != value || std::fabs(value) >= 9.2e18) return number(value);
    Operand o;
    o.kind = Operand::Kind::Integer;
    o.integer = std::int64_t(value);
    return o;
}

// A date moved by a number of days, to the second.
Step datePlus(const IsoDateTime& date, double days) {
    constexpr const char* outOfRange = "ORA-01841: (full) year must be between -4713 and +9999, and not be 0";
    if (!std::isfinite(days) || std::fabs(days) > 4e6) return failed(outOfRange);
    const QDateTime moved = moment(date).addSecs(std::llround(days * 86400.0));
    Step out;
    out.value.kind = Operand::Kind::Date;
    IsoDateTime& d = out.value.date;
    d.year = moved.date().year();
    d.month = moved.date().month();
    d.day = moved.date().day();
    d.hour = moved.time().hour();
    d.minute = moved.time().minute();
    d.second = moved.time().second();
    if (d.year < 1 || d.year > 9999) return failed(outOfRange);
    return out;
}

Step sum(const Operand& a, const Operand& b, bool subtract) {
    if (a.kind == Operand::Kind::Integer && b.kind == Operand::Kind::Integer) {
        Step out;
        const bool overflow = subtract ? __builtin_sub_overflow(a.integer, b.integer, &out.value.integer)
                                       : __builtin_add_overflow(a.integer, b.integer, &out.value.integer);
        out.value.kind = Operand::Kind::Integer;
        if (!overflow) return out;
    }
    return {number(subtract ? a.number() - b.number() : a.number() + b.number())};
}

constexpr const char* kInvalidNumber = "ORA-01722: invalid number";

// NULL when an operand is NULL, the server's error when one is no number nor
// date; nothing when both are numbers or dates.
std::optional<Step> nullOrInvalid(const Operand& a, const Operand& b) {
    if (a.kind == Operand::Kind::Null || b.kind == Operand::Kind::Null) return Step{};
    if (a.kind == Operand::Kind::Invalid || b.kind == Operand::Kind::Invalid) return failed(kInvalidNumber);
    return std::nullopt;
}

// a + b: numbers, or a date and a number of days in either order.
Step plus(const Operand& a, const Operand& b) {
    if (auto step = nullOrInvalid(a, b)) return *step;
    const bool aDate = a.kind == Operand::Kind::Date, bDate = b.kind == Operand::Kind::Date;
    if (aDate && bDate) return failed("ORA-00975: date + date not allowed");
    if (aDate) return datePlus(a.date, b.number());
    if (bDate) return datePlus(b.date, a.number());
    return sum(a, b, false);
}

// a - b: numbers, a date less a number of days, or the days between two dates.
Step minus(const Operand& a, const Operand& b) {
    if (auto step = nullOrInvalid(a, b)) return *step;
    const bool aDate = a.kind == Operand::Kind::Date, bDate = b.kind == Operand::Kind::Date;
    if (aDate && bDate) return {wholeOrReal(double(moment(b.date).secsTo(moment(a.date))) / 86400.0)};
    if (bDate) return failed("ORA-00932: inconsistent datatypes: expected DATE got NUMBER");
    if (aDate) return datePlus(a.date, -b.number());
    return sum(a, b, true);
}

void resultStep(sqlite3_context* ctx, const Step& step) {
    if (step.error) return resultError(ctx, step.error);
    const Operand& v = step.value;
    switch (v.kind) {
        case Operand::Kind::Integer:
            return sqlite3_result_int64(ctx, v.integer);
        case Operand::Kind::Real:
            return sqlite3_result_double(ctx, v.real);
        case Operand::Kind::Date:
            return resultText(ctx, storedText(v.date));
        default:
            return sqlite3_result_null(ctx);
    }
}

void oraAdd(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultStep(ctx, plus(operand(argv[0]), operand(argv[1])));
}

void oraSub(sqlite3_context* ctx, int, sqlite3_value** argv) {
    resultStep(ctx, minus(operand(argv[0]), operand(argv[1])));
}

// The operands ora_terms gathers, handed to the call it is an argument of
// through SQLite's pointer passing (no stored value can carry one).
using Terms = std::vector<Operand>;
constexpr const char* kTermsType = "ora_terms";

// The operands of a call's arguments, an ora_terms list as its operands.
void gatherOperands(int argc, sqlite3_value** argv, Terms& out) {
    for (int i = 0; i < argc; ++i) {
        if (const auto* terms = static_cast<const Terms*>(sqlite3_value_pointer(argv[i], kTermsType)))
            out.insert(out.end(), terms->begin(), terms->end());
        else out.push_back(operand(argv[i]));
    }
}

// ora_terms(a, b, ...): the operands as one argument of ora_add_sub, for a
// chain longer than a call's arguments.
void oraTerms(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto terms = std::make_unique<Terms>();
    gatherOperands(argc, argv, *terms);
    sqlite3_result_pointer(ctx, terms.release(), kTermsType, [](void* p) { delete static_cast<Terms*>(p); });
}

// ora_add_sub('+-', a, b, c): a + b - c, left to right, each step what
// ora_add or ora_sub gives; the first argument has one operator per operand
// after the first.
void oraAddSub(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    constexpr const char* misuse = "ora_add_sub needs one operator (+ or -) per operand after the first.";
    if (argc < 2 || sqlite3_value_type(argv[0]) != SQLITE_TEXT) return resultError(ctx, misuse);
    const std::string_view operators = textOf(argv[0]);
    Terms terms;
    gatherOperands(argc - 1, argv + 1, terms);
    if (operators.size() + 1 != terms.size()) return resultError(ctx, misuse);
    Step step{terms.front()};
    for (std::size_t i = 0; i < operators.size() && !step.error; ++i) {
        if (operators[i] == '+') step = plus(step.value, terms[i + 1]);
        else if (operators[i] == '-') step = minus(step.value, terms[i + 1]);
        else return resultError(ctx, misuse);
    }
    resultStep(ctx, step);
}

// Operands that are not numbers nor dates: the server's errors.
bool refuseInvalid(sqlite3_context* ctx, const Operand& a, const Operand& b) {
    if (a.kind != Operand::Kind::Invalid && b.kind != Operand::Kind::Invalid) return false;
    resultError(ctx, kInvalidNumber);
    return true;
}

// a / b: real division; a zero divisor is an error, as on the server.
void oraDiv(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const Operand a = operand(argv[0]), b = operand(argv[1]);
    if (a.kind == Operand::Kind::Null || b.kind == Operand::Kind::Null) return sqlite3_result_null(ctx);
    if (refuseInvalid(ctx, a, b)) return;
    if (a.kind == Operand::Kind::Date || b.kind == Operand::Kind::Date)
        return resultError(ctx, "ORA-00932: inconsistent datatypes: expected NUMBER got DATE");
    if (b.number() == 0) return resultError(ctx, "ORA-01476: divisor is equal to zero");
    if (a.kind == Operand::Kind::Integer && b.kind == Operand::Kind::Integer && b.integer != -1 &&
        a.integer % b.integer == 0)
        return sqlite3_result_int64(ctx, a.integer / b.integer);
    sqlite3_result_double(ctx, a.number() / b.number());
}

// ora_date_literal(value, 'd/m/yyyy'): the literal as the ISO date when the
// value it meets is a date, as written otherwise.
void oraDateLiteral(sqlite3_context* ctx, int, sqlite3_value** argv) {
    const std::string_view literal = textOf(argv[1]);
    if (sqlite3_value_type(argv[0]) == SQLITE_TEXT && parseIsoDateTime(textOf(argv[0])))
        if (auto iso = isoFromSessionDate(literal)) return resultText(ctx, *iso);
    sqlite3_result_value(ctx, argv[1]);
}

// SUBSTR(s, position[, length]) as the server counts: position 0 is the
// first character like 1, a negative one counts from the end; a length
// below 1, or nothing left, gives NULL (the server's empty text).
void substr(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    for (int i = 0; i < argc; ++i)
        if (sqlite3_value_type(argv[i]) == SQLITE_NULL) return sqlite3_result_null(ctx);
    const std::string in = displayText(argv[0]);
    const QList<uint> characters = QString::fromUtf8(in.data(), qsizetype(in.size())).toUcs4();
    const auto size = std::int64_t(characters.size());
    const Operand p = operand(argv[1]);
    if (p.kind != Operand::Kind::Integer && p.kind != Operand::Kind::Real)
        return resultError(ctx, "ORA-01722: invalid number");
    auto position = std::int64_t(std::trunc(p.number()));
    if (position == 0) position = 1;
    if (position < 0) position += size + 1;
    if (position < 1 || position > size) return sqlite3_result_null(ctx);
    std::int64_t length = size - position + 1;
    if (argc == 3) {
        const Operand l = operand(argv[2]);
        if (l.kind != Operand::Kind::Integer && l.kind != Operand::Kind::Real)
            return resultError(ctx, "ORA-01722: invalid number");
        const double wanted = std::trunc(l.number());
        if (wanted < 1) return sqlite3_result_null(ctx);
        length = std::min<double>(double(length), wanted);
    }
    const QString out =
        QString::fromUcs4(reinterpret_cast<const char32_t*>(characters.constData() + position - 1), qsizetype(length));
    const QByteArray utf8 = out.toUtf8();
    sqlite3_result_text(ctx, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
}

void add(sqlite3* db, const char* name, int args, void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    if (sqlite3_create_function_v2(db, name, args, flags, nullptr, fn, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("Could not register the SQL function ") + name + ": " +
                                 sqlite3_errmsg(db));
}

}  // namespace

void registerOracleFunctions(sqlite3* db) {
    add(db, "upper", 1, changeCase<true>);
    add(db, "lower", 1, changeCase<false>);
    add(db, "to_char", 1, toChar);
    add(db, "to_char", 2, toChar);
    add(db, "trunc", 1, dateOrNumberRounding<false>);
    add(db, "trunc", 2, dateOrNumberRounding<false>);
    add(db, "round", 1, dateOrNumberRounding<true>);
    add(db, "round", 2, dateOrNumberRounding<true>);
    add(db, "decode", -1, decode);
    add(db, "ora_concat", -1, concat);
    add(db, "like", 2, like);
    add(db, "like", 3, like);
    add(db, "ora_add", 2, oraAdd);
    add(db, "ora_sub", 2, oraSub);
    add(db, "ora_add_sub", -1, oraAddSub);
    add(db, "ora_terms", -1, oraTerms);
    add(db, "ora_div", 2, oraDiv);
    add(db, "ora_date_literal", 2, oraDateLiteral);
    add(db, "substr", 2, substr);
    add(db, "substr", 3, substr);
}

}  // namespace platform::db::dialect
