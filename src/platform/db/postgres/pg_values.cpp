/*
 * Converts between the program's Value and the forms libpq exchanges with the server, in both
 * directions. For a statement, bindValues turns the values into parallel arrays of pointers,
 * lengths, formats and types that share one index per parameter. For a result, fieldValue sorts
 * out nulls first, then hands the field's text and its column's type to the second overload, which
 * picks the conversion. Numbers and dates pass through small helpers that fall back to a float or
 * to plain text when the preferred form does not fit.
 */
#include "platform/db/postgres/pg_values.h"

#include "platform/core/day_count.h"
#include "platform/core/message_language.h"
#include "platform/db/errors.h"

#include <charconv>
#include <cstdlib>

namespace platform::db::postgres {
namespace {

constexpr Message kNoMemoryForBinary{"Não é possível ler um valor binário do banco de dados: memória insuficiente",
                                     "No se puede leer un valor binario de la base de datos: memoria insuficiente",
                                     "Cannot read a binary value of the database: out of memory"};

// Type identifiers of the server's built-in types (pg_type.oid).
enum BuiltinType : Oid {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

// The integer counts only if from_chars consumes the whole text: "42" gives 42, while "1.5" stops
// at the point and is read again as a float. A whole number beyond 64 bits also ends as a float,
// with the precision of a double.
Value integerOrFloat(std::string_view text) {
    std::int64_t whole = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), whole);
    if (ec == std::errc() && end == text.data() + text.size()) return Value(whole);
    // strtod needs a terminating zero, which a string_view does not promise, hence the copy.
    return Value(std::strtod(std::string(text).c_str(), nullptr));
}

// A numeric with only zeros after the point is a whole number, as the
// server's NUMBER shows it.
Value numericValue(std::string_view text) {
    // "10.00" is cut to "10" and becomes an integer; "10.50" has a 5 after the point, stays whole
    // and becomes a float.
    const std::size_t point = text.find('.');
    if (point != std::string_view::npos && text.find_first_not_of('0', point + 1) == std::string_view::npos)
        text = text.substr(0, point);
    return integerOrFloat(text);
}

// "2026-03-01 12:34:56.789" (fractions of a second dropped) as a date.
Value dateValue(std::string_view text) {
    if (const std::size_t fraction = text.find('.'); fraction != std::string_view::npos)
        text = text.substr(0, fraction);
    // A text that gives no day count is kept as text, so reading the row does not fail on it.
    if (auto days = dayCountFromIso(text)) return Value(DateTime{*days});
    return Value(std::string(text));  // infinity and dates before year 1
}

// The server the module was written for keeps no empty text: '' is NULL.
bool isNullOnTheServer(const Value& v) { return v.isNull() || (v.kind() == ValueKind::Text && v.toString().empty()); }

}  // namespace

// Works in two passes because the pointers in values lead into the strings of storage: they are
// taken once storage has stopped growing. The caller must keep storage unchanged for as long as it
// uses them.
BoundParameters bindValues(const std::vector<Value>& values) {
    BoundParameters p;
    p.storage.reserve(values.size());
    p.values.reserve(values.size());
    for (const Value& v : values) {
        // A null adds nothing to storage, so both passes must apply this same test. With 5, null
        // and "x", storage holds "5" and "x", and the second pass gives the pointers to "5", null
        // and "x" with lengths 1, 0 and 1.
        if (isNullOnTheServer(v)) {
            p.formats.push_back(0);
            p.types.push_back(0);
            continue;
        }
        int format = 0;
        unsigned type = 0;
        switch (v.kind()) {
            case ValueKind::Null:
                break;
            case ValueKind::Integer:
            case ValueKind::Float:
            case ValueKind::Text:
                p.storage.push_back(v.toString());
                break;
            case ValueKind::DateTime:
                // Typed, so that a function the server overloads (TRUNC) takes it as a date.
                p.storage.push_back(toIsoText(v.toDateTime().days));
                type = kTimestamp;
                break;
            // An empty blob is not taken for a null: it travels as a bytea of length zero. The raw
            // bytes may include zeros, so the server relies on the length.
            case ValueKind::Blob: {
                const Blob& b = v.toBlob();
                p.storage.emplace_back(b.begin(), b.end());
                format = 1;
                type = kBytea;
                break;
            }
        }
        p.formats.push_back(format);
        p.types.push_back(type);
    }
    std::size_t stored = 0;
    for (const Value& v : values) {
        if (isNullOnTheServer(v)) {
            p.values.push_back(nullptr);
            p.lengths.push_back(0);
            continue;
        }
        const std::string& s = p.storage[stored++];
        p.values.push_back(s.data());
        p.lengths.push_back(int(s.size()));
    }
    return p;
}

Value fieldValue(const PGresult* result, int row, int column) {
    // PQgetvalue gives an empty string for a null field, so without this test a null could not be
    // told from an empty text.
    if (PQgetisnull(result, row, column)) return Value();
    return fieldValue(PQftype(result, column),
                      std::string_view(PQgetvalue(result, row, column), std::size_t(PQgetlength(result, row, column))));
}

Value fieldValue(Oid type, std::string_view text) {
    switch (type) {
        case kInt2:
        case kInt4:
        case kInt8:
        case kOid:
            return integerOrFloat(text);
        case kBool:
            return Value(std::int64_t(text == "t" ? 1 : 0));
        case kFloat4:
        case kFloat8:
            return Value(std::strtod(std::string(text).c_str(), nullptr));
        case kNumeric:
            return numericValue(text);
        case kDate:
        case kTimestamp:
        case kTimestampTz:
            return dateValue(text);
        case kBytea: {
            std::size_t length = 0;
            // The decoded bytes arrive in memory that libpq allocated; they are copied into the
            // blob and given back with PQfreemem. A null result means the allocation failed.
            unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text.data()), &length);
            if (!bytes) throw DatabaseError(say(kNoMemoryForBinary));
            Blob blob(bytes, bytes + length);
            PQfreemem(bytes);
            return Value(std::move(blob));
        }
        default:
            return Value(std::string(text));
    }
}

}  // namespace platform::db::postgres
