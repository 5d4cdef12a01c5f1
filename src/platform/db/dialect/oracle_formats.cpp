/*
 * Converts between the server's textual forms of dates and numbers and the values behind them.
 * Dates pass through IsoDateTime: the parsers accept only real calendar dates, and TRUNC and ROUND
 * cut to the start of a unit and may step on to the next. Floating-point numbers are turned into
 * decimal digit strings by toDecimal, and printing, rounding and truncating then work on those
 * digits, so binary fractions do not disturb the result. Format models that are not supported
 * raise FormatError, while unreadable input text gives an empty optional.
 */
#include "platform/db/dialect/oracle_formats.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace platform::db::dialect {
namespace {

bool isLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(int y, int m) {
    // m must be 1 to 12, as it indexes the table directly.
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && isLeapYear(y) ? 29 : days[m - 1];
}

// The month is tested before daysInMonth is called, which keeps its table index in range.
bool validDate(int y, int m, int d) { return y >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= daysInMonth(y, m); }

// Reads count digits at text[at]; -1 when one of them is not a digit.
int digitsAt(std::string_view text, std::size_t at, std::size_t count) {
    int v = 0;
    // There is no bounds check here: a caller must know that the text holds at + count characters,
    // and the parsers below test lengths first.
    for (std::size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

std::string padded(long value, int width) {
    // Pads with zeros but never cuts: padded(7, 2) is 07 and padded(2024, 2) stays 2024.
    std::string s = std::to_string(value < 0 ? -value : value);
    if (int(s.size()) < width) s.insert(0, std::size_t(width) - s.size(), '0');
    return s;
}

std::string upperAscii(std::string_view text) {
    // Each byte maps to one byte, so an index into the result fits the original text too;
    // formatDate relies on this.
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string trimmed(std::string_view text) {
    std::size_t b = 0, e = text.size();
    while (b < e && text[b] == ' ') ++b;
    while (e > b && text[e - 1] == ' ') --e;
    return std::string(text.substr(b, e - b));
}

// A decimal number as digit strings: integer part without leading zeros
// (empty for zero) and fraction without trailing zeros.
struct Decimal {
    // The sign is kept apart from the digits, so rounding works on the magnitude alone. 950 is
    // held as whole "950" with no fraction, 0.05 as an empty whole and fraction "05".
    bool negative = false;
    std::string whole;
    std::string fraction;
};

// 15 significant digits: as many as a double holds reliably, so that sums
// such as 0.1 + 0.2 read as the decimal 0.3 the server would hold.
Decimal toDecimal(double value) {
    Decimal d;
    d.negative = value < 0;
    // Without this return a zero would come out as whole "0", breaking the rule that zero has an
    // empty whole part.
    if (value == 0) return d;
    char buf[40];
    // Gives one digit, the point, 14 digits and an exponent: 0.1 + 0.2 prints as
    // 3.00000000000000e-01, whose digits shrink to "3" once the trailing zeros go.
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value));
    std::string digits;
    digits += buf[0];
    const char* p = buf + 2;
    while (*p >= '0' && *p <= '9') digits += *p++;
    const int exponent = std::atoi(p + 1);  // p points at 'e'
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    if (exponent >= 0) {
        // An exponent of 3 means four whole digits. 1234.5 has digits "12345" and splits into
        // "1234" and "5"; 1500 has digits "15" and is filled up to "1500".
        const std::size_t wholeCount = std::size_t(exponent) + 1;
        if (digits.size() <= wholeCount) {
            d.whole = digits + std::string(wholeCount - digits.size(), '0');
        } else {
            d.whole = digits.substr(0, wholeCount);
            d.fraction = digits.substr(wholeCount);
        }
    } else {
        // 0.05 has digit "5" and exponent -2, so one zero goes in front and the fraction is "05".
        d.fraction = std::string(std::size_t(-exponent - 1), '0') + digits;
    }
    return d;
}

// Rounds to places fraction digits, half away from zero; the fraction then
// has exactly places digits.
void roundDecimal(Decimal& d, std::size_t places) {
    if (d.fraction.size() <= places) {
        d.fraction.append(places - d.fraction.size(), '0');
        return;
    }
    // The first dropped digit alone decides. As the sign is not looked at, halves move away from
    // zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    const bool up = d.fraction[places] >= '5';
    d.fraction.resize(places);
    if (!up) return;
    // Whole and fraction are joined so that a carry crosses the point. 9.995 to 2 places becomes
    // "999", then "000", gains a leading 1 and is split again into "10" and "00".
    std::string all = d.whole + d.fraction;
    std::size_t i = all.size();
    while (i > 0) {
        --i;
        if (all[i] == '9') {
            all[i] = '0';
            continue;
        }
        ++all[i];
        // npos marks a carry that was absorbed. If i reaches 0, every digit was a 9 or there were
        // none, as in 0.7 to 0 places, and a new leading 1 is needed.
        i = std::string::npos;
        break;
    }
    if (i != std::string::npos) all.insert(all.begin(), '1');
    d.whole = all.substr(0, all.size() - places);
    d.fraction = all.substr(all.size() - places);
    // Restores the rule of no leading zeros after a carry; roundNumber passes in a whole part that
    // starts with one.
    std::size_t lead = 0;
    while (lead < d.whole.size() && d.whole[lead] == '0') ++lead;
    d.whole.erase(0, lead);
}

bool isZero(const Decimal& d) {
    for (char c : d.whole + d.fraction)
        if (c != '0') return false;
    return true;
}

}  // namespace

std::optional<IsoDateTime> parseIsoDateTime(std::string_view t) {
    // Only yyyy-mm-dd (10 characters) and yyyy-mm-dd hh:mi:ss (19) are read. This test must come
    // first, because the lines after it index fixed positions.
    if (t.size() != 10 && t.size() != 19) return std::nullopt;
    if (t[4] != '-' || t[7] != '-') return std::nullopt;
    IsoDateTime v;
    v.year = digitsAt(t, 0, 4);
    v.month = digitsAt(t, 5, 2);
    v.day = digitsAt(t, 8, 2);
    // digitsAt reports a non-digit as -1. Year 0 and days such as 2023-02-29 are refused by
    // validDate.
    if (v.year < 0 || v.month < 0 || v.day < 0 || !validDate(v.year, v.month, v.day)) return std::nullopt;
    if (t.size() == 19) {
        if (t[10] != ' ' || t[13] != ':' || t[16] != ':') return std::nullopt;
        v.hour = digitsAt(t, 11, 2);
        v.minute = digitsAt(t, 14, 2);
        v.second = digitsAt(t, 17, 2);
        if (v.hour < 0 || v.hour > 23 || v.minute < 0 || v.minute > 59 || v.second < 0 || v.second > 59)
            return std::nullopt;
    }
    return v;
}

// A time of midnight is left out, so a value at 00:00:00 is written in 10 characters and one with
// a time in 19.
std::string storedText(const IsoDateTime& v) { return isoText(v, v.hour != 0 || v.minute != 0 || v.second != 0); }

std::string isoText(const IsoDateTime& v, bool withTime) {
    std::string s = padded(v.year, 4) + '-' + padded(v.month, 2) + '-' + padded(v.day, 2);
    if (withTime) s += ' ' + padded(v.hour, 2) + ':' + padded(v.minute, 2) + ':' + padded(v.second, 2);
    return s;
}

std::optional<std::string> isoFromSessionDate(std::string_view t) {
    // d/m/yyyy: one or two digits for the day and the month, four for the year.
    const std::size_t first = t.find('/');
    // With no first slash, second is npos as well, so the one test below covers both.
    const std::size_t second = first == std::string_view::npos ? first : t.find('/', first + 1);
    // The distances between slashes are the digit counts. In 5/3/2024 the slashes are at 1 and 3:
    // one digit for the day, one for the month and four for the year, giving 2024-03-05. A third
    // slash fails later as a non-digit.
    if (second == std::string_view::npos || first < 1 || first > 2 || second - first - 1 < 1 ||
        second - first - 1 > 2 || t.size() - second - 1 != 4)
        return std::nullopt;
    IsoDateTime v;
    v.day = digitsAt(t, 0, first);
    v.month = digitsAt(t, first + 1, second - first - 1);
    v.year = digitsAt(t, second + 1, 4);
    if (v.day < 0 || v.month < 0 || v.year < 0 || !validDate(v.year, v.month, v.day)) return std::nullopt;
    return isoText(v, false);
}

// Day and month always get two digits, and a time of day is not shown.
std::string nlsDateText(const IsoDateTime& v) {
    return padded(v.day, 2) + '/' + padded(v.month, 2) + '/' + padded(v.year, 4);
}

// Whole numbers keep all their digits; only the double overload is limited to 15 significant ones.
std::string oracleNumberText(std::int64_t value) { return std::to_string(value); }

std::string oracleNumberText(double value) {
    if (std::isnan(value)) return "Nan";
    if (std::isinf(value)) return value > 0 ? "Inf" : "-Inf";
    const Decimal d = toDecimal(value);
    if (d.whole.empty() && d.fraction.empty()) return "0";
    // No zero is written before the point and no exponent is used: 0.5 reads .5, -0.5 reads -.5,
    // and 1e20 is a 1 with 20 zeros.
    std::string s = d.negative ? "-" : "";
    s += d.whole;
    if (!d.fraction.empty()) s += '.' + d.fraction;
    return s;
}

std::optional<double> parseNumberText(std::string_view text) {
    const std::string t = trimmed(text);
    if (t.empty()) return std::nullopt;
    // The character filter comes before strtod, which would otherwise also accept inf, nan and
    // hexadecimal. At least one digit is required.
    bool digit = false;
    for (char c : t) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '.' && c != '+' && c != '-' && c != 'e' && c != 'E') return std::nullopt;
    }
    if (!digit) return std::nullopt;
    char* end = nullptr;
    const double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so 1-2 and 12e pass the filter but are
    // refused here.
    if (end != t.c_str() + t.size()) return std::nullopt;
    return v;
}

// Reads the model into its whole and fraction parts, rounds the value to the fraction's length,
// then lays the digits into the model's slots from the right. A value that does not fit gives a
// row of # signs.
std::string formatNumber(double value, std::string_view format) {
    std::string_view f = format;
    bool fill = false;  // FM: no padding blanks, no trailing zeros of 9 positions
    if (f.size() >= 2 && (f[0] == 'F' || f[0] == 'f') && (f[1] == 'M' || f[1] == 'm')) {
        fill = true;
        f.remove_prefix(2);
    }
    std::string wholeModel;     // '9', '0' and ',' before the decimal point
    std::string fractionModel;  // '9' and '0' after it
    bool point = false;
    for (char raw : f) {
        const char c = (raw >= 'a' && raw <= 'z') ? char(raw - 'a' + 'A') : raw;
        if (c == '9' || c == '0') {
            (point ? fractionModel : wholeModel) += c;
        } else if (c == ',' || c == 'G') {
            if (point)
                throw FormatError("TO_CHAR number format '" + std::string(format) +
                                  "': a group separator cannot follow the decimal point.");
            wholeModel += ',';
        } else if (c == '.' || c == 'D') {
            if (point) throw FormatError("TO_CHAR number format '" + std::string(format) + "' has two decimal points.");
            point = true;
        } else {
            throw FormatError("TO_CHAR number format '" + std::string(format) + "': the element '" +
                              std::string(1, raw) + "' is not supported (use 9, 0, '.', D, ',', G, FM).");
        }
    }
    // One position more than the model without FM, for the sign.
    const std::size_t width = f.size() + 1;
    if (std::isnan(value) || std::isinf(value)) return std::string(width, '#');

    Decimal d = toDecimal(value);
    // Rounding comes before the width test, as a carry can add a digit: 99.96 in 99.9 becomes
    // 100.0, needs three whole slots where two exist, and gives #####.
    roundDecimal(d, fractionModel.size());
    std::size_t wholeSlots = 0;
    std::size_t firstZero = std::string::npos;  // digit slot from which leading zeros show
    for (char c : wholeModel)
        if (c != ',') {
            // Slots are counted without separators. In 9099 the first 0 is slot 1, so 5 fills the
            // slots as a blank, 0, 0, 5.
            if (c == '0' && firstZero == std::string::npos) firstZero = wholeSlots;
            ++wholeSlots;
        }
    if (d.whole.size() > wholeSlots) return std::string(width, '#');
    const bool zero = isZero(d);

    std::string whole;
    std::size_t slot = 0;
    bool digitShown = false;
    for (char c : wholeModel) {
        if (c == ',') {
            // A separator shows only after a digit: 12 in 9,999 has a blank in place of the comma.
            whole += digitShown ? ',' : ' ';
            continue;
        }
        const std::size_t lead = wholeSlots - d.whole.size();
        char out = ' ';
        // lead is the number of slots left of the value's first digit. A slot there shows 0 from
        // the model's first 0 on, otherwise a blank. In 99.99, 0 still reads 0.00, while 0.5 reads
        // .50.
        if (slot >= lead) out = d.whole[slot - lead];
        else if (firstZero != std::string::npos && slot >= firstZero) out = '0';
        else if (zero && slot + 1 == wholeSlots) out = '0';  // a zero value shows a zero for its whole part
        if (out != ' ') digitShown = true;
        whole += out;
        ++slot;
    }
    std::string fraction = d.fraction;
    if (fill) {
        // The fraction has as many digits as its model, so one index serves both. FM990.099 turns
        // 1.5 into 1.5 and 1 into 1.0, as the 0 position stops the trimming.
        std::size_t keep = fraction.size();
        while (keep > 0 && fractionModel[keep - 1] == '9' && fraction[keep - 1] == '0') --keep;
        fraction.resize(keep);
    }
    std::string body = whole + (point ? "." : "") + fraction;
    // A negative value that rounds to zero loses its minus.
    const bool negative = d.negative && !zero;
    std::size_t lead = 0;
    while (lead < body.size() && body[lead] == ' ') ++lead;
    if (fill) return (negative ? "-" : "") + body.substr(lead);
    // The minus goes right before the first visible character: -12 in 9999 is two blanks and -12.
    // A positive value gets a blank in front, so both have the same width.
    if (negative) return body.substr(0, lead) + '-' + body.substr(lead);
    return ' ' + body;
}

std::string formatDate(const IsoDateTime& v, std::string_view format) {
    std::string out;
    bool fill = false;
    // Elements are matched in the upper-case copy, but quoted text and punctuation are copied from
    // format itself, which keeps their case.
    const std::string f = upperAscii(format);
    std::size_t i = 0;
    auto starts = [&](std::string_view element) { return f.compare(i, element.size(), element) == 0; };
    auto number = [&](long value, int width) { out += fill ? std::to_string(value) : padded(value, width); };
    static const std::vector<std::string_view> kPunctuation = {"-", "/", ",", ".", ";", ":", " "};
    // Longer elements are tested before their own prefixes: YYYY before YYY, DDD before DD, HH24
    // before HH. In another order DDD would be read as DD and leave a stray D.
    while (i < f.size()) {
        if (starts("FM")) {
            // FM is a switch, not a prefix: with day 5 and month 3, FMDD/FMMM gives 5/03.
            fill = !fill;
            i += 2;
        } else if (starts("SYYYY")) {
            number(v.year, 4);
            i += 5;
        } else if (starts("YYYY") || starts("RRRR")) {
            number(v.year, 4);
            i += 4;
        } else if (starts("YYY")) {
            number(v.year % 1000, 3);
            i += 3;
        } else if (starts("YY") || starts("RR")) {
            number(v.year % 100, 2);
            i += 2;
        } else if (starts("Y")) {
            number(v.year % 10, 1);
            i += 1;
        } else if (starts("MM")) {
            number(v.month, 2);
            i += 2;
        } else if (starts("DDD")) {
            // Adds the full months before this one: 1 March 2024 is 1 + 31 + 29 = 61, written 061.
            int dayOfYear = v.day;
            for (int m = 1; m < v.month; ++m) dayOfYear += daysInMonth(v.year, m);
            number(dayOfYear, 3);
            i += 3;
        } else if (starts("DD")) {
            number(v.day, 2);
            i += 2;
        } else if (starts("HH24")) {
            number(v.hour, 2);
            i += 4;
        } else if (starts("HH12") || starts("HH")) {
            // Hours 0 and 12 both show as 12; 13 shows as 01.
            number(v.hour % 12 == 0 ? 12 : v.hour % 12, 2);
            i += starts("HH12") ? 4 : 2;
        } else if (starts("MI")) {
            number(v.minute, 2);
            i += 2;
        } else if (starts("SS")) {
            number(v.second, 2);
            i += 2;
        } else if (starts("AM") || starts("PM")) {
            // AM and PM in the model mean the same; the hour picks the text.
            out += v.hour < 12 ? "AM" : "PM";
            i += 2;
        } else if (f[i] == '"') {
            const std::size_t end = format.find('"', i + 1);
            if (end == std::string_view::npos)
                throw FormatError("TO_CHAR date format '" + std::string(format) + "' has an unterminated quoted text.");
            out += format.substr(i + 1, end - i - 1);
            i = end + 1;
        } else {
            bool punctuation = false;
            for (std::string_view p : kPunctuation)
                if (starts(p)) punctuation = true;
            if (!punctuation)
                throw FormatError("TO_CHAR date format '" + std::string(format) + "': the element at '" +
                                  std::string(format.substr(i)) +
                                  "' is not supported (use DD, MM, YYYY, YY, HH24, HH, MI, SS, AM, FM).");
            out += format[i];
            ++i;
        }
    }
    return out;
}

namespace {

// The minute is the finest unit, so startOf clears the seconds in every case.
enum class DateUnit { Day, Month, Year, Hour, Minute };

// The unit a TRUNC or ROUND date format names.
DateUnit dateUnit(std::string_view format, const char* function) {
    const std::string f = trimmed(upperAscii(format));
    // An empty format, or one of blanks only, means the day.
    if (f == "DD" || f == "DDD" || f == "J" || f.empty()) return DateUnit::Day;
    if (f == "MM" || f == "MON" || f == "MONTH" || f == "RM") return DateUnit::Month;
    if (f == "YYYY" || f == "YEAR" || f == "YYY" || f == "YY" || f == "Y" || f == "SYYYY" || f == "SYEAR")
        return DateUnit::Year;
    if (f == "HH" || f == "HH12" || f == "HH24") return DateUnit::Hour;
    if (f == "MI") return DateUnit::Minute;
    throw FormatError(std::string(function) + " date format '" + std::string(format) +
                      "' is not supported (use DD, MM, YYYY, HH24 or MI).");
}

// The value cut to the start of its unit.
IsoDateTime startOf(IsoDateTime v, DateUnit unit) {
    // Cases run from the largest unit down, and each falls through to clear the smaller fields.
    // Month and day restart at 1, the time fields at 0.
    switch (unit) {
        case DateUnit::Year:
            v.month = 1;
            [[fallthrough]];
        case DateUnit::Month:
            v.day = 1;
            [[fallthrough]];
        case DateUnit::Day:
            v.hour = 0;
            [[fallthrough]];
        case DateUnit::Hour:
            v.minute = 0;
            [[fallthrough]];
        case DateUnit::Minute:
            v.second = 0;
    }
    return v;
}

// The start of the next unit after v, which is the start of its own.
IsoDateTime nextOf(IsoDateTime v, DateUnit unit) {
    // Runs the opposite way to startOf: a field that overflows restarts and falls through to the
    // next larger one. One minute after 2024-12-31 23:59 is 2025-01-01 00:00. Smaller fields are
    // not reset here, so v must already be cut to its unit.
    switch (unit) {
        case DateUnit::Minute:
            if (++v.minute < 60) return v;
            v.minute = 0;
            [[fallthrough]];
        case DateUnit::Hour:
            if (++v.hour < 24) return v;
            v.hour = 0;
            [[fallthrough]];
        case DateUnit::Day:
            if (++v.day <= daysInMonth(v.year, v.month)) return v;
            v.day = 1;
            [[fallthrough]];
        case DateUnit::Month:
            if (++v.month <= 12) return v;
            v.month = 1;
            [[fallthrough]];
        case DateUnit::Year:
            // Reached by rounding up at the end of the range, for example 9999-12-31 at noon to
            // the day.
            if (++v.year > 9999)
                throw FormatError("ORA-01841: (full) year must be between -4713 and +9999, and not be 0");
            return v;
    }
    return v;
}

}  // namespace

std::string truncateDate(const IsoDateTime& value, std::string_view format) {
    const DateUnit unit = dateUnit(format, "TRUNC");
    return storedText(startOf(value, unit));
}

std::string roundDate(const IsoDateTime& value, std::string_view format) {
    const DateUnit unit = dateUnit(format, "ROUND");
    bool up = false;
    // Only the next smaller field decides, as anything finer cannot change the outcome: 11:59:59
    // still rounds down to its day. A month turns on day 16 whatever its length, a year on 1 July.
    switch (unit) {
        case DateUnit::Minute:
            up = value.second >= 30;
            break;
        case DateUnit::Hour:
            up = value.minute >= 30;
            break;
        case DateUnit::Day:
            up = value.hour >= 12;
            break;
        case DateUnit::Month:
            up = value.day >= 16;
            break;
        case DateUnit::Year:
            up = value.month >= 7;
            break;
    }
    const IsoDateTime start = startOf(value, unit);
    // The value is cut first because nextOf expects the start of a unit.
    return storedText(up ? nextOf(start, unit) : start);
}

double truncateNumber(double value, int digits) {
    if (std::isnan(value) || std::isinf(value)) return value;
    // Cutting digits avoids scaling by a power of ten: 0.29 * 100 falls just below 29 in binary
    // and would truncate to 0.28, while the digits "29" stay as they are.
    Decimal d = toDecimal(value);
    if (digits >= 0) {
        if (d.fraction.size() > std::size_t(digits)) d.fraction.resize(std::size_t(digits));
    } else {
        d.fraction.clear();
        const auto cut = std::size_t(-static_cast<long long>(digits));  // -INT_MIN does not fit an int
        // With digits -2, 1234.5 becomes 1200, and 99 has no digit left and becomes 0.
        if (d.whole.size() <= cut) d.whole.clear();
        else d.whole.replace(d.whole.size() - cut, cut, cut, '0');
    }
    // The added zeros keep the text readable for strtod when the whole part or the fraction is
    // empty.
    const std::string text = (d.negative ? "-" : "") + (d.whole.empty() ? "0" : d.whole) + "." + d.fraction + "0";
    return std::strtod(text.c_str(), nullptr);
}

double roundNumber(double value, int digits) {
    if (std::isnan(value) || std::isinf(value)) return value;
    Decimal d = toDecimal(value);
    if (digits >= 0) {
        // Returns the double itself, not its 15-digit reading.
        if (std::size_t(digits) >= d.fraction.size()) return value;  // nothing to round
        roundDecimal(d, std::size_t(digits));
    } else {
        // Whole digits: the last `cut` of them become zeros, the first of
        // those decides; a leading zero takes a carry (950 -> 1000).
        const auto cut = std::size_t(-static_cast<long long>(digits));  // -INT_MIN does not fit an int
        // With more places than whole digits the deciding digit would be a leading zero, so the
        // result is 0: 950 to -4.
        if (cut > d.whole.size()) return 0;
        std::string kept = "0" + d.whole.substr(0, d.whole.size() - cut);
        // Puts the dropped digits in the fraction so that roundDecimal can decide. For 1250 and
        // -2, "012" and "50" round to "13", and two zeros make 1300.
        Decimal head{d.negative, kept, d.whole.substr(d.whole.size() - cut)};
        roundDecimal(head, 0);
        d.whole = head.whole.empty() ? std::string() : head.whole + std::string(cut, '0');
        d.fraction.clear();
    }
    const std::string text = (d.negative ? "-" : "") + (d.whole.empty() ? "0" : d.whole) + "." + d.fraction + "0";
    return std::strtod(text.c_str(), nullptr);
}

}  // namespace platform::db::dialect
