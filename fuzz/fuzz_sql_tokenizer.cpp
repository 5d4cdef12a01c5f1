// The SQL tokenizer: never fails, and its tokens give the text back unchanged.
#include "platform/db/dialect/tokenizer.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    std::string joined;
    for (const auto& token : platform::db::dialect::tokenize(sql)) {
        if (token.text.empty()) std::abort();  // every token holds at least one character
        joined += token.text;
    }
    if (joined != sql) std::abort();
    return 0;
}
