// The report engine's display patterns: any number pattern and any date
// pattern, applied to any value, gives a text.
#include "platform/report/date_time_format.h"
#include "platform/report/number_format.h"
#include "platform/report/value_format.h"

#include <QDateTime>
#include <QVariant>

#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace platform::report;
    // An input needs 16 bytes for the two numbers; exactly 16 leaves an empty pattern, which is
    // tried like any other.
    if (size < sizeof(double) + sizeof(qint64)) return 0;
    double number;
    qint64 whole;
    // Copied bytewise since the input has no promised alignment; any bit pattern gets through, so
    // NaN and the infinities reach the formatter too.
    std::memcpy(&number, data, sizeof number);
    std::memcpy(&whole, data + sizeof number, sizeof whole);
    const QString pattern = QString::fromUtf8(reinterpret_cast<const char*>(data) + sizeof number + sizeof whole,
                                              qsizetype(size - sizeof number - sizeof whole));
    const FormatSymbols symbols = FormatSymbols::brazilian();
    const NumberFormat format(pattern);
    format.format(number, symbols);
    format.format(whole, symbols);
    // The date is fixed and valid, so here only the pattern varies with the input.
    formatDateTime(QDateTime(QDate(2026, 12, 15), QTime(13, 45, 10)), pattern, symbols);
    defaultText(QVariant(number), symbols);
    defaultText(QVariant(pattern), symbols);
    return 0;
}
