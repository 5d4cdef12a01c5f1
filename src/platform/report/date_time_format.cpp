#include "platform/report/date_time_format.h"

namespace platform::report {

namespace {

int countRun(const QString& pattern, qsizetype at, QChar letter) {
    int count = 0;
    while (at + count < pattern.size() && pattern[at + count].toLower() == letter) ++count;
    return count;
}

QString twoDigits(int value) { return QString::number(value).rightJustified(2, QLatin1Char('0')); }

QString nameAt(const QStringList& names, int index) {
    return index >= 0 && index < names.size() ? names[index] : QString();
}

bool startsWithCaseless(const QString& pattern, qsizetype at, const char* word) {
    return QStringView(pattern).mid(at, qsizetype(qstrlen(word))).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

}  // namespace

QString formatDateTime(const QDateTime& value, const QString& pattern, const FormatSymbols& symbols) {
    if (!value.isValid()) return {};
    return formatDateTime(value.date(), value.time(), pattern, symbols);
}

QString formatDateTime(QDate date, QTime time, const QString& pattern, const FormatSymbols& symbols) {
    if (!date.isValid()) return {};
    if (!time.isValid()) time = QTime(0, 0);
    // A 12-hour marker anywhere in the pattern switches the hours to the 12-hour clock.
    bool twelveHour = false;
    for (qsizetype i = 0; i < pattern.size() && !twelveHour; ++i)
        if (pattern[i] == QLatin1Char('a') || pattern[i] == QLatin1Char('A'))
            twelveHour = startsWithCaseless(pattern, i, "am/pm") || startsWithCaseless(pattern, i, "a/p") ||
                         startsWithCaseless(pattern, i, "ampm");
    QString out;
    QChar lastLetter;  // 'h' makes a following m/mm mean minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        const QChar lower = c.toLower();
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            const qsizetype end = pattern.indexOf(c, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = stop + 1;
            continue;
        }
        if (c == QLatin1Char('/')) { out += symbols.dateSeparator; ++i; continue; }
        if (c == QLatin1Char(':')) { out += symbols.timeSeparator; ++i; continue; }
        if (lower == QLatin1Char('a')) {
            if (startsWithCaseless(pattern, i, "am/pm")) {
                out += time.hour() < 12 ? QStringLiteral("am") : QStringLiteral("pm");
                i += 5;
                continue;
            }
            if (startsWithCaseless(pattern, i, "a/p")) {
                out += time.hour() < 12 ? QStringLiteral("a") : QStringLiteral("p");
                i += 3;
                continue;
            }
            if (startsWithCaseless(pattern, i, "ampm")) {
                out += time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM");
                i += 4;
                continue;
            }
        }
        const int run = countRun(pattern, i, lower);
        int used = run;
        bool letter = true;
        bool minutesFromM = false;
        if (lower == QLatin1Char('d')) {
            if (run >= 5) {
                out += formatDateTime(date, QTime(0, 0), symbols.shortDateFormat, symbols);
                used = run >= 6 ? 6 : 5;
            } else if (run == 4) {
                out += nameAt(symbols.longDayNames, date.dayOfWeek() % 7);
            } else if (run == 3) {
                out += nameAt(symbols.shortDayNames, date.dayOfWeek() % 7);
            } else {
                out += run == 2 ? twoDigits(date.day()) : QString::number(date.day());
            }
        } else if (lower == QLatin1Char('m')) {
            if (lastLetter == QLatin1Char('h') && run <= 2) {
                out += run == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
                minutesFromM = true;
            } else if (run >= 4) {
                out += nameAt(symbols.longMonthNames, date.month() - 1);
                used = 4;
            } else if (run == 3) {
                out += nameAt(symbols.shortMonthNames, date.month() - 1);
            } else {
                out += run == 2 ? twoDigits(date.month()) : QString::number(date.month());
            }
        } else if (lower == QLatin1Char('y')) {
            out += run <= 2 ? twoDigits(date.year() % 100)
                            : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
        } else if (lower == QLatin1Char('h')) {
            int hour = time.hour();
            if (twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
            used = std::min(run, 2);
            out += used == 2 ? twoDigits(hour) : QString::number(hour);
        } else if (lower == QLatin1Char('n')) {
            used = std::min(run, 2);
            out += used == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
        } else if (lower == QLatin1Char('s')) {
            used = std::min(run, 2);
            out += used == 2 ? twoDigits(time.second()) : QString::number(time.second());
        } else if (lower == QLatin1Char('z')) {
            used = run >= 3 ? 3 : 1;
            out += used == 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                             : QString::number(time.msec());
        } else if (lower == QLatin1Char('t')) {
            used = std::min(run, 2);
            out += formatDateTime(date, time, used == 2 ? symbols.longTimeFormat : QStringLiteral("hh:nn"),
                                  symbols);
        } else if (lower == QLatin1Char('c')) {
            used = 1;
            out += formatDateTime(date, time, symbols.shortDateFormat, symbols);
            if (time != QTime(0, 0)) {
                out += QLatin1Char(' ');
                out += formatDateTime(date, time, symbols.longTimeFormat, symbols);
            }
        } else {
            letter = false;
            used = 1;
            out += c;
        }
        if (letter) lastLetter = minutesFromM ? QLatin1Char('n') : lower;
        i += used;
    }
    return out;
}

}  // namespace platform::report
