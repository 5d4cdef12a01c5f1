// The language layer's number and date texts and the module's day count:
// any double formats, any text parses or is refused.
#include "platform/core/day_count.h"
#include "platform/i18n/format_settings.h"

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::i18n;
    if (size < sizeof(double) + 1) return 0;
    double number;
    std::memcpy(&number, data, sizeof number);
    const int decimals = data[sizeof number] % 20 - 2;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data) + sizeof number + 1, qsizetype(size - sizeof number - 1));
    FormatSettings settings;
    formatFixed(number, decimals, settings);
    formatGrouped(number, decimals, settings);
    parseDate(text, settings);
    settings.shortDateFormat = text;
    formatDate(QDate(2026, 12, 15), settings);
    parseDate(QStringLiteral("15/12/2026"), settings);
    platform::dateTimeFromDayCount(number);
    platform::toIsoText(number);
    platform::dayCountFromIso(text.toStdString());
    return 0;
}
