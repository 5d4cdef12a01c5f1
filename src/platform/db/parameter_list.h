#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db {

// A connection's parameter list: entries "NAME=VALUE", one per line. The
// name is the text before the first "=", the value the text after it; names
// match without regard to case.
class ParameterList {
public:
    ParameterList() = default;
    // Splits at every line break (CR LF, LF or CR); empty lines are dropped.
    static ParameterList fromText(std::string_view text);

    std::string text() const;  // each entry followed by CR LF
    const std::vector<std::string>& entries() const { return entries_; }
    std::optional<std::string> value(std::string_view name) const;
    void set(std::string_view name, std::string_view value);
    bool empty() const { return entries_.empty(); }

private:
    std::vector<std::string> entries_;
};

}  // namespace platform::db
