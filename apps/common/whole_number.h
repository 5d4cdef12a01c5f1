#pragma once
#include <stdexcept>
#include <string>

// A command-line option's value as a whole number; anything else is refused
// with a message naming the option.
inline long long wholeNumber(const std::string& option, const std::string& text) {
    std::size_t used = 0;
    long long value = 0;
    try {
        value = std::stoll(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty())
        throw std::invalid_argument(option + " needs a whole number, not '" + text + "'");
    return value;
}
