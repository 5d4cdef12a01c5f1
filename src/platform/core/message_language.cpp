/*
 * Builds a message's text in the language chosen for the whole process. Setting the language
 * affects later calls of say(); texts already built stay as they are.
 */
#include "platform/core/message_language.h"

#include <atomic>

namespace platform {
namespace {
// Atomic so that threads may read it while another sets it; relaxed order is enough, since the
// number guards no other data.
std::atomic<int> chosenLanguage{1};

const char* wordsOf(const Message& message) {
    switch (messageLanguage()) {
        case 2:
            return message.spanish;
        case 3:
            return message.english;
        default:
            return message.portuguese;
    }
}
}  // namespace

int messageLanguage() { return chosenLanguage.load(std::memory_order_relaxed); }

void setMessageLanguage(int number) { chosenLanguage.store(number, std::memory_order_relaxed); }

std::string say(const Message& message, std::initializer_list<std::string_view> values) {
    const std::string_view words = wordsOf(message);
    std::string text;
    text.reserve(words.size());
    for (std::size_t i = 0; i < words.size(); ++i) {
        const char c = words[i];
        // Only one digit is read, so "%12" is the first value followed by '2'. A placeholder with
        // no value given stays in the text as written.
        if (c == '%' && i + 1 < words.size() && words[i + 1] >= '1' && words[i + 1] <= '9') {
            const std::size_t index = std::size_t(words[i + 1] - '1');
            if (index < values.size()) text += *(values.begin() + index);
            else text += words.substr(i, 2);
            ++i;
        } else {
            text += c;
        }
    }
    return text;
}

}  // namespace platform
