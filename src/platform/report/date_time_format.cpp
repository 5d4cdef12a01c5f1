/*
 * Formats dates and times by patterns in two stages. The DateTimePattern constructor reads the
 * pattern once from left to right into a list of parts, merging neighbouring literal text, and
 * notes whether hours run on a 12-hour clock. format() then walks those parts and appends the text
 * of each, taking names and separators from the FormatSymbols it is given. It changes nothing in
 * the pattern, so one object can serve many values. Parts that stand for a whole date or time go
 * back through formatDateTime with a pattern of their own.
 */
#include "platform/report/date_time_format.h"

namespace platform::report {

namespace {

// Counts how often the letter repeats from `at`, in either case; `letter` must already be lower
// case, since only the pattern's side is lowered. "Dd/MM" at 0 with 'd' gives 2.
int countRun(const QString& pattern, qsizetype at, QChar letter) {
    int count = 0;
    while (at + count < pattern.size() && pattern[at + count].toLower() == letter) ++count;
    return count;
}

// Pads with zeros on the left up to the width and never cuts: 7 with width 2 gives "07", 123 with
// width 2 stays "123".
void appendNumber(QString& out, int value, int width) {
    const QString digits = QString::number(value);
    for (qsizetype i = digits.size(); i < width; ++i) out += QLatin1Char('0');
    out += digits;
}

void appendName(QString& out, const QStringList& names, int index) {
    if (index >= 0 && index < names.size()) out += names[index];
}

bool startsWithCaseless(const QString& pattern, qsizetype at, const char* word) {
    // mid() stops at the end of the pattern, so a word that would run past it simply compares as
    // different.
    return QStringView(pattern).mid(at, qsizetype(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) ==
           0;
}

}  // namespace

DateTimePattern::DateTimePattern(const QString& pattern) {
    // A 12-hour marker anywhere in the pattern switches the hours to the 12-hour clock.
    for (qsizetype i = 0; i < pattern.size() && !twelveHour_; ++i)
        if (pattern[i] == QLatin1Char('a') || pattern[i] == QLatin1Char('A'))
            twelveHour_ = startsWithCaseless(pattern, i, "am/pm") || startsWithCaseless(pattern, i, "a/p") ||
                          startsWithCaseless(pattern, i, "ampm");
    auto literal = [this](QStringView text) {
        if (parts_.empty() || parts_.back().kind != Kind::Literal) parts_.push_back({Kind::Literal, {}});
        parts_.back().literal += text;
    };
    // Separators, quoted text and other literals leave this untouched, so in "HH:MM" the colon
    // does not hide the hour from the MM.
    QChar lastLetter;  // 'h' makes a following m/mm mean minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            // A quote that is never closed takes the rest of the pattern as literal text. For 'de'
            // at position 0 the closing quote is at 3, the text is the two characters from 1, and
            // reading goes on at 4.
            const qsizetype stop = end < 0 ? pattern.size() : end;
            literal(QStringView(pattern).mid(i + 1, stop - i - 1));
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('/')) {
            add(Kind::DateSeparator);
            ++i;
            continue;
        }
        if (c == QLatin1Char(':')) {
            add(Kind::TimeSeparator);
            ++i;
            continue;
        }
        // An 'a' that starts none of the three markers falls through to the end of the chain below
        // and is copied as a literal.
        if (lower == QLatin1Char('a')) {
            if (startsWithCaseless(pattern, i, "am/pm")) {
                add(Kind::AmPm);
                i += 5;
                continue;
            }
            if (startsWithCaseless(pattern, i, "a/p")) {
                add(Kind::AP);
                i += 3;
                continue;
            }
            if (startsWithCaseless(pattern, i, "ampm")) {
                add(Kind::AmPmCapitals);
                i += 4;
                continue;
            }
        }
        const int run = countRun(pattern, i, lower);
        // How many characters of the run this part consumes. What is left over is read again as a
        // new part: "hhh" becomes Hour2 followed by Hour.
        int used = run;
        bool letter = true;
        bool minutesFromM = false;
        if (lower == QLatin1Char('d')) {
            if (run >= 5) {
                add(Kind::ShortDate);
                used = run >= 6 ? 6 : 5;
            } else {
                add(run == 4 ? Kind::LongDayName : run == 3 ? Kind::ShortDayName : run == 2 ? Kind::Day2 : Kind::Day);
            }
        } else if (lower == QLatin1Char('m')) {
            // Only one or two m's can be minutes; "mmm" after an hour is still a month name.
            if (lastLetter == QLatin1Char('h') && run <= 2) {
                add(run == 2 ? Kind::Minute2 : Kind::Minute);
                minutesFromM = true;
            } else if (run >= 4) {
                add(Kind::LongMonthName);
                used = 4;
            } else {
                add(run == 3 ? Kind::ShortMonthName : run == 2 ? Kind::Month2 : Kind::Month);
            }
        } else if (lower == QLatin1Char('y')) {
            // The whole run is consumed here, so "yyy" gives a single four-digit year.
            add(run <= 2 ? Kind::Year2 : Kind::Year4);
        } else if (lower == QLatin1Char('h')) {
            used = std::min(run, 2);
            add(used == 2 ? Kind::Hour2 : Kind::Hour);
        } else if (lower == QLatin1Char('n')) {
            used = std::min(run, 2);
            add(used == 2 ? Kind::Minute2 : Kind::Minute);
        } else if (lower == QLatin1Char('s')) {
            used = std::min(run, 2);
            add(used == 2 ? Kind::Second2 : Kind::Second);
        } else if (lower == QLatin1Char('z')) {
            // Two z's are read as two separate unpadded millisecond parts, because only three make
            // the padded form.
            used = run >= 3 ? 3 : 1;
            add(used == 3 ? Kind::Millisecond3 : Kind::Millisecond);
        } else if (lower == QLatin1Char('t')) {
            used = std::min(run, 2);
            add(used == 2 ? Kind::LongTime : Kind::ShortTime);
        } else if (lower == QLatin1Char('c')) {
            used = 1;
            add(Kind::DateAndTime);
        } else {
            letter = false;
            used = 1;
            literal(QStringView(&c, 1));
        }
        // Minutes written with m are remembered as 'n', not 'm' or 'h', so a second MM in "HH:MM
        // MM" is the month again.
        if (letter) lastLetter = minutesFromM ? QLatin1Char('n') : lower;
        i += used;
    }
}

QString DateTimePattern::format(QDate date, QTime time, const FormatSymbols& symbols) const {
    if (!date.isValid()) return {};
    // Without this, the hour and minute of an invalid time would be -1 and would be printed as
    // such.
    if (!time.isValid()) time = QTime(0, 0);
    QString out;
    for (const Part& part : parts_) {
        switch (part.kind) {
            case Kind::Literal:
                out += part.literal;
                break;
            case Kind::DateSeparator:
                out += symbols.dateSeparator;
                break;
            case Kind::TimeSeparator:
                out += symbols.timeSeparator;
                break;
            case Kind::AmPm:
                out += time.hour() < 12 ? QLatin1String("am") : QLatin1String("pm");
                break;
            case Kind::AP:
                out += time.hour() < 12 ? QLatin1Char('a') : QLatin1Char('p');
                break;
            case Kind::AmPmCapitals:
                out += time.hour() < 12 ? QLatin1String("AM") : QLatin1String("PM");
                break;
            case Kind::Day:
                appendNumber(out, date.day(), 1);
                break;
            case Kind::Day2:
                appendNumber(out, date.day(), 2);
                break;
            case Kind::ShortDayName:
                // Qt numbers the days from Monday = 1 to Sunday = 7. The remainder turns Sunday
                // into 0 and leaves Saturday at 6, so the name lists must begin with Sunday.
                appendName(out, symbols.shortDayNames, date.dayOfWeek() % 7);
                break;
            case Kind::LongDayName:
                appendName(out, symbols.longDayNames, date.dayOfWeek() % 7);
                break;
            case Kind::ShortDate:
                // The nested pattern is parsed on its own, so it picks its clock from its own
                // markers and not from twelveHour_ of this one. The same holds for the t, tt and c
                // parts.
                out += formatDateTime(date, QTime(0, 0), symbols.shortDateFormat, symbols);
                break;
            case Kind::Month:
                appendNumber(out, date.month(), 1);
                break;
            case Kind::Month2:
                appendNumber(out, date.month(), 2);
                break;
            case Kind::ShortMonthName:
                appendName(out, symbols.shortMonthNames, date.month() - 1);
                break;
            case Kind::LongMonthName:
                appendName(out, symbols.longMonthNames, date.month() - 1);
                break;
            case Kind::Year2:
                // 2005 gives 5, padded to "05".
                appendNumber(out, date.year() % 100, 2);
                break;
            case Kind::Year4:
                appendNumber(out, date.year(), 4);
                break;
            case Kind::Hour:
            case Kind::Hour2: {
                int hour = time.hour();
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                if (twelveHour_) hour = hour % 12 == 0 ? 12 : hour % 12;
                appendNumber(out, hour, part.kind == Kind::Hour2 ? 2 : 1);
                break;
            }
            case Kind::Minute:
                appendNumber(out, time.minute(), 1);
                break;
            case Kind::Minute2:
                appendNumber(out, time.minute(), 2);
                break;
            case Kind::Second:
                appendNumber(out, time.second(), 1);
                break;
            case Kind::Second2:
                appendNumber(out, time.second(), 2);
                break;
            case Kind::Millisecond:
                appendNumber(out, time.msec(), 1);
                break;
            case Kind::Millisecond3:
                appendNumber(out, time.msec(), 3);
                break;
            case Kind::ShortTime:
                out += formatDateTime(date, time, QStringLiteral("hh:nn"), symbols);
                break;
            case Kind::LongTime:
                out += formatDateTime(date, time, symbols.longTimeFormat, symbols);
                break;
            case Kind::DateAndTime:
                out += formatDateTime(date, time, symbols.shortDateFormat, symbols);
                // Midnight counts as no time given, so only the date is printed; a time that was
                // invalid on entry ends here as well.
                if (time != QTime(0, 0)) {
                    out += QLatin1Char(' ');
                    out += formatDateTime(date, time, symbols.longTimeFormat, symbols);
                }
                break;
        }
    }
    return out;
}

QString formatDateTime(const QDateTime& value, const QString& pattern, const FormatSymbols& symbols) {
    if (!value.isValid()) return {};
    // Takes the date and time as the value itself states them, with no conversion to another time
    // zone.
    return formatDateTime(value.date(), value.time(), pattern, symbols);
}

QString formatDateTime(QDate date, QTime time, const QString& pattern, const FormatSymbols& symbols) {
    // Parses the pattern on each call; keep a DateTimePattern when many values share one pattern.
    return DateTimePattern(pattern).format(date, time, symbols);
}

}  // namespace platform::report
