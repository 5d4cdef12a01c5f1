// The handed-over parameter list: any text splits into entries that read back.
#include "platform/db/parameter_list.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto list = platform::db::ParameterList::fromText(text);
    for (const char* key : {"LANGUAGE", "DEFAULT COMPANY", "SERVER NAME"}) list.value(key);
    platform::db::ParameterList::fromText(list.text());
    return 0;
}
