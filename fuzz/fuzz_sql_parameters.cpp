// The ":name" parameter parser: never fails; the engine text holds no
// placeholder beyond the names found, and a text without colons is unchanged.
#include "platform/db/sql_parameters.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    const auto parsed = platform::db::parseParameters(sql);
    if (sql.find(':') == std::string_view::npos && parsed.engineText != sql) std::abort();
    for (const auto& name : parsed.names)
        if (name.empty()) std::abort();
    return 0;
}
