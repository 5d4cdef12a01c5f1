// The server's number and date formats as the embedded engine imitates them:
// TO_CHAR, TRUNC, TO_NUMBER and the date texts. The first bytes choose the
// numbers, the rest is the format or the text to read.
#include "platform/db/dialect/oracle_formats.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::db::dialect;
    if (size < sizeof(double) + sizeof(int)) return 0;
    double number;
    int digits;
    std::memcpy(&number, data, sizeof number);
    std::memcpy(&digits, data + sizeof number, sizeof digits);
    const std::string_view text(reinterpret_cast<const char*>(data) + sizeof number + sizeof digits,
                                size - sizeof number - sizeof digits);
    parseNumberText(text);
    truncateNumber(number, digits);
    oracleNumberText(number);
    isoFromSessionDate(text);
    try {
        formatNumber(number, text);
    } catch (const std::exception&) {}
    if (const auto date = parseIsoDateTime(text)) {
        isoText(*date, true);
        nlsDateText(*date);
        formatDate(*date, "DD/MM/YYYY HH24:MI:SS");
        for (std::string_view format : {"MM", "YYYY", "HH24"}) truncateDate(*date, format);
    }
    IsoDateTime sample{};
    if (const auto fixed = parseIsoDateTime("2026-12-15 13:45:10")) sample = *fixed;
    try {
        formatDate(sample, text);
    } catch (const std::exception&) {}
    try {
        truncateDate(sample, text);
    } catch (const std::exception&) {}
    return 0;
}
