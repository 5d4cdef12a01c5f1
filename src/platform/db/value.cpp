/*
 * Converts a database value, held as one of several alternatives, to the type a caller asks for.
 * Text and floating-point conversions visit the alternative held; integers and dates take their
 * own kind directly and fall back on the floating-point conversion for others. NULL gives an empty
 * or zero result, or the no-date mark, while content that cannot be converted throws
 * DatabaseError.
 */
#include "platform/db/value.h"

#include "platform/core/day_count.h"
#include "platform/core/message_language.h"
#include "platform/db/errors.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace platform::db {

namespace {
constexpr Message kNotANumber{"'%1' não é um número válido", "'%1' no es un número válido",
                              "'%1' is not a valid number"};
constexpr Message kBinaryIsNoNumber{"Um valor binário não pode ser lido como número",
                                    "Un valor binario no se puede leer como número",
                                    "A binary value cannot be read as a number"};
constexpr Message kNotADate{"'%1' não é uma data válida", "'%1' no es una fecha válida", "'%1' is not a valid date"};
constexpr Message kNotBinary{"O valor não é um dado binário", "El valor no es un dato binario",
                             "The value is not binary data"};

// Joins one lambda per alternative into a single visitor; an alternative that no lambda accepts
// fails to compile.
template <class... Ts>
struct overloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts>
overloaded(Ts...) -> overloaded<Ts...>;

// Trims spaces only and takes a comma as the decimal point: " 12,5 " gives 12.5. Grouped digits
// are refused, as "1.234,5" becomes "1.234.5" and parsing stops at the second point.
double parseNumber(const std::string& text) {
    std::size_t begin = text.find_first_not_of(' ');
    std::size_t end = text.find_last_not_of(' ');
    if (begin == std::string::npos) throw DatabaseError(say(kNotANumber, {""}));
    std::string trimmed = text.substr(begin, end - begin + 1);
    for (char& c : trimmed)
        if (c == ',') c = '.';
    double value = 0;
    auto [ptr, ec] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // Requires the whole text to be consumed, so "12abc" fails, as does a number out of range such
    // as "1e999".
    if (ec != std::errc() || ptr != trimmed.data() + trimmed.size()) throw DatabaseError(say(kNotANumber, {text}));
    return value;
}
}  // namespace

std::string numberText(double value) {
    // Whole numbers go through an integer because the shortest form of 100000000.0 would be
    // "1e+08". Below 1e15 the cast is exact; infinities and NaN must not reach it.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e15)
        return std::to_string(std::int64_t(value));
    // The shortest form of a double takes at most 24 characters, so the buffer suffices.
    char buffer[32];
    auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ptr);
}

// A date with no fraction of a day is written without a time: day count 45000.0 shows the date
// alone, 45000.5 the time too. Blob bytes are copied unchanged.
std::string Value::toString() const {
    return std::visit(overloaded{
                          [](std::monostate) { return std::string(); },
                          [](std::int64_t v) { return std::to_string(v); },
                          [](double v) { return numberText(v); },
                          [](const std::string& v) { return v; },
                          [](DateTime v) {
                              return dateTimeFromDayCount(v.days)
                                  .toString(v.days == std::floor(v.days) ? "dd/MM/yyyy" : "dd/MM/yyyy HH:mm:ss")
                                  .toStdString();
                          },
                          [](const Blob& v) { return std::string(v.begin(), v.end()); },
                      },
                      data_);
}

// The blob lambda names its return type because it only throws; it would otherwise return void,
// and the visitor needs one common type.
double Value::toDouble() const {
    return std::visit(overloaded{
                          [](std::monostate) { return 0.0; },
                          [](std::int64_t v) { return double(v); },
                          [](double v) { return v; },
                          [](const std::string& v) { return parseNumber(v); },
                          [](DateTime v) { return v.days; },
                          [](const Blob&) -> double { throw DatabaseError(say(kBinaryIsNoNumber)); },
                      },
                      data_);
}

std::int64_t Value::toInt() const {
    // Read directly, since a double cannot hold every integer above 2^53: 9007199254740993 would
    // come back as 9007199254740992.
    if (kind() == ValueKind::Integer) return std::get<std::int64_t>(data_);
    // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
    return std::int64_t(std::llround(toDouble()));
}

DateTime Value::toDateTime() const {
    switch (kind()) {
        case ValueKind::Null:
            return DateTime{kNoDate};
        case ValueKind::DateTime:
            return std::get<DateTime>(data_);
        case ValueKind::Text:
            if (auto days = dayCountFromIso(std::get<std::string>(data_))) return DateTime{*days};
            throw DatabaseError(say(kNotADate, {std::get<std::string>(data_)}));
        default:
            return DateTime{toDouble()};
    }
}

// Returns a reference into this value, or to one shared empty blob for NULL, so it must not be
// used after the value changes or dies. Text is not converted but refused.
const Blob& Value::toBlob() const {
    static const Blob empty;
    if (kind() == ValueKind::Blob) return std::get<Blob>(data_);
    if (isNull()) return empty;
    throw DatabaseError(say(kNotBinary));
}

}  // namespace platform::db
