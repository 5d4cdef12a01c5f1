#pragma once
#include <limits>
#include <stdexcept>
#include <string>

namespace platform {

// A command-line option's value as a whole number that fits T; anything
// else, a number beyond T's range included, is refused with a message naming
// the option. Nothing wraps: 4294967297 is not company 1.
template <class T = long long>
T wholeNumber(const std::string& option, const std::string& text, T lowest = std::numeric_limits<T>::min(),
              T highest = std::numeric_limits<T>::max()) {
    std::size_t used = 0;
    long long value = 0;
    bool read = false;
    try {
        value = std::stoll(text, &used);
        read = used == text.size() && !text.empty();
    } catch (const std::invalid_argument&) {
    } catch (const std::out_of_range&) {
        throw std::invalid_argument(option + " needs a whole number from " + std::to_string(lowest) + " to " +
                                    std::to_string(highest) + ", not '" + text + "'");
    }
    if (!read) throw std::invalid_argument(option + " needs a whole number, not '" + text + "'");
    if (value < static_cast<long long>(lowest) || value > static_cast<long long>(highest))
        throw std::invalid_argument(option + " needs a whole number from " + std::to_string(lowest) + " to " +
                                    std::to_string(highest) + ", not '" + text + "'");
    return static_cast<T>(value);
}

}  // namespace platform
