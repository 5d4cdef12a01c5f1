#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::db {

// A date-time as the module counts it: days since 30/12/1899, the fraction
// is the time of day.
struct DateTime {
    double days = 0;
    friend bool operator==(const DateTime&, const DateTime&) = default;
};

using Blob = std::vector<std::uint8_t>;

enum class ValueKind { Null, Integer, Float, Text, DateTime, Blob };

// One database value: what a field holds or a parameter is bound to.
class Value {
public:
    Value() = default;
    Value(std::nullptr_t) {}
    Value(int v) : data_(std::int64_t(v)) {}
    Value(std::int64_t v) : data_(v) {}
    Value(double v) : data_(v) {}
    Value(std::string v) : data_(std::move(v)) {}
    Value(const char* v) : data_(std::string(v)) {}
    Value(DateTime v) : data_(v) {}
    Value(Blob v) : data_(std::move(v)) {}

    ValueKind kind() const { return ValueKind(data_.index()); }
    bool isNull() const { return kind() == ValueKind::Null; }

    // Conversions as the fields of a dataset offer them. A null value gives
    // the empty text, zero, or no date; a text that is not a number gives an
    // error.
    std::string toString() const;
    double toDouble() const;
    std::int64_t toInt() const;
    DateTime toDateTime() const;
    const Blob& toBlob() const;
    // A text value's own bytes (UTF-8), without a copy; empty for other kinds.
    std::string_view textView() const {
        const auto* text = std::get_if<std::string>(&data_);
        return text ? std::string_view(*text) : std::string_view();
    }

    friend bool operator==(const Value&, const Value&) = default;

private:
    std::variant<std::monostate, std::int64_t, double, std::string, DateTime, Blob> data_;
};

// The text of a number as the database shows it: integers without
// decimals, other numbers with the fewest digits that give the value back.
std::string numberText(double value);

}  // namespace platform::db
