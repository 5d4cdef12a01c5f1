/*
 * Checks and stores decimals and date-times as XML Schema text, and converts them to doubles, Qt
 * values and day counts on request. A decimal passes a length check, a pattern check and a
 * normalising step before it replaces the stored text. A date-time is split into a date, a second
 * of the day, fraction digits and an offset, and is put together again from those parts when
 * written. The setters throw std::invalid_argument before they change a field, so a refused value
 * leaves the object as it was.
 */
#include "platform/soap/remotable.h"

#include "platform/core/day_count.h"

#include <QRegularExpression>
#include <cmath>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace soap {

TRemotable::TRemotable() = default;
TRemotable::~TRemotable() = default;

namespace {
const QRegularExpression& decimalPattern() {
    // At least one digit is needed: "5." and ".5" match, while "." and "1e3" do not.
    static const QRegularExpression pattern(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    return pattern;
}

// The canonical form: no plus sign, no leading zeros, no trailing fraction zeros.
QString normalisedDecimal(const QString& text) {
    QString t = text.trimmed();
    bool negative = false;
    if (t.startsWith('+') || t.startsWith('-')) {
        negative = t.startsWith('-');
        t.remove(0, 1);
    }
    QString whole = t.section('.', 0, 0);
    QString fraction = t.contains('.') ? t.section('.', 1) : QString();
    while (whole.size() > 1 && whole.startsWith('0')) whole.remove(0, 1);
    // A text such as ".5" has no whole part; the zero makes it "0.5".
    if (whole.isEmpty()) whole = QStringLiteral("0");
    while (fraction.endsWith('0')) fraction.chop(1);
    QString result = fraction.isEmpty() ? whole : whole + '.' + fraction;
    // Zero carries no sign: "-007.50" becomes "-7.5", but "-0.00" shrinks to "0" and stays that
    // way.
    if (negative && result != QStringLiteral("0")) result.prepend('-');
    return result;
}
}  // namespace

TXSDecimal::TXSDecimal() : text_(QStringLiteral("0")) {}

TXSDecimal::TXSDecimal(const QString& text) { SetDecimalString(text); }

TXSDecimal::~TXSDecimal() = default;

bool TXSDecimal::isDecimalText(const QString& text) {
    // The length is tested first, on the untrimmed text, so the pattern never runs over an
    // overlong one.
    return text.size() <= kMaxLength && decimalPattern().match(text.trimmed()).hasMatch();
}

void TXSDecimal::SetDecimalString(const QString& text) {
    // isDecimalText would refuse this too; testing the length here gives it a message of its own
    // and keeps the long text out of it.
    if (text.size() > kMaxLength)
        throw std::invalid_argument("a decimal number of " + std::to_string(text.size()) +
                                    " characters is too long (at most " + std::to_string(kMaxLength) + ")");
    if (!isDecimalText(text))
        throw std::invalid_argument("\"" + text.left(40).toStdString() + "\" is not a decimal number");
    text_ = normalisedDecimal(text);
}

double TXSDecimal::AsDouble() const { return text_.toDouble(); }

namespace {
constexpr int kSecondsPerDay = 86400;

QString digits(int value, int width) { return QStringLiteral("%1").arg(value, width, 10, QChar('0')); }

QString millisecondDigits(int msec) { return msec == 0 ? QString() : digits(msec, 3); }
}  // namespace

TXSDateTime::TXSDateTime() : date_(1899, 12, 30) {}

TXSDateTime::TXSDateTime(const QDateTime& value) : date_(value.date()) {
    const QTime t = value.time();
    if (!date_.isValid() || !t.isValid()) throw std::invalid_argument("an invalid date and time");
    // The integer division drops the milliseconds, which the next line keeps as three digits: 5 ms
    // becomes "005".
    secondOfDay_ = t.msecsSinceStartOfDay() / 1000;
    fraction_ = millisecondDigits(t.msec());
    switch (value.timeSpec()) {
        case Qt::LocalTime:
            break;
        case Qt::UTC:
            hasOffset_ = utc_ = true;
            break;
        // A fixed offset or a named zone; of a named zone only the offset at this instant is kept.
        default:
            hasOffset_ = true;
            offsetSeconds_ = value.offsetFromUtc();
    }
}

TXSDateTime::~TXSDateTime() = default;

void TXSDateTime::XSToNative(const QString& text) {
    // A year of four digits, or more without a leading zero; no year 0000.
    static const QRegularExpression pattern(
        QStringLiteral("^(-?(?:[1-9]\\d{4,}|\\d{4}))-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(?:\\.(\\d+))?(Z|[+-]"
                       "\\d{2}:\\d{2})?$"));
    const auto m = pattern.match(text.trimmed());
    const auto fail = [&] {
        throw std::invalid_argument("\"" + text.left(40).toStdString() + "\" is not a date and time (xsd:dateTime)");
    };
    if (!m.hasMatch()) fail();
    // The pattern sets no upper limit on the digits of a year, so a year too large for an int
    // shows up only here.
    bool yearFits = false;
    const int year = m.captured(1).toInt(&yearFits);
    QDate date(year, m.captured(2).toInt(), m.captured(3).toInt());
    const int hour = m.captured(4).toInt(), minute = m.captured(5).toInt(), second = m.captured(6).toInt();
    QString fraction = m.captured(7);
    // The pattern lets "0000" through, but QDate has no year 0, so isValid() refuses it along with
    // days such as 30 February.
    if (!yearFits || !date.isValid() || minute > 59 || second > 59) fail();
    if (hour == 24) {  // the end of the day: the first instant of the next
        // "24:00:00.000" is accepted because its fraction holds only zeros; "24:00:00.5" lies
        // beyond the end of the day and fails.
        if (minute != 0 || second != 0 || fraction.count(u'0') != fraction.size()) fail();
        date = date.addDays(1);
        if (!date.isValid()) fail();
        fraction.clear();
    } else if (hour > 23) {
        fail();
    }
    const QString zone = m.captured(8);
    int offset = 0;
    if (!zone.isEmpty() && zone != QStringLiteral("Z")) {
        const int hours = zone.mid(1, 2).toInt(), minutes = zone.mid(4, 2).toInt();
        // The limit is on hours and minutes together: "+14:00" gives 840 and passes, "+14:01"
        // gives 841 and fails.
        if (minutes > 59 || hours * 60 + minutes > 14 * 60) fail();
        // "-03:30" gives -(10800 + 1800) = -12600 seconds.
        offset = (zone.startsWith(u'-') ? -1 : 1) * (hours * 3600 + minutes * 60);
    }
    date_ = date;
    // Hour 24 counts as 0 here, since the date has already moved on by a day.
    secondOfDay_ = hour % 24 * 3600 + minute * 60 + second;
    fraction_ = fraction;
    hasOffset_ = !zone.isEmpty();
    // Kept apart from the offset so that "Z" and "+00:00", both 0 seconds, are each written back
    // as they came.
    utc_ = zone == QStringLiteral("Z");
    offsetSeconds_ = offset;
}

QString TXSDateTime::NativeToXS() const {
    const int year = date_.year();
    // The sign is written apart from the padded digits, so year -44 becomes "-0044".
    QString text = (year < 0 ? QStringLiteral("-") : QString()) + digits(std::abs(year), 4) + u'-' +
                   digits(date_.month(), 2) + u'-' + digits(date_.day(), 2) + u'T' + digits(secondOfDay_ / 3600, 2) +
                   u':' + digits(secondOfDay_ / 60 % 60, 2) + u':' + digits(secondOfDay_ % 60, 2);
    if (!fraction_.isEmpty()) text += u'.' + fraction_;
    if (utc_) return text + u'Z';
    if (hasOffset_) {
        const int minutes = std::abs(offsetSeconds_) / 60;
        text += (offsetSeconds_ < 0 ? u'-' : u'+') + digits(minutes / 60, 2) + u':' + digits(minutes % 60, 2);
    }
    return text;
}

QTime TXSDateTime::time() const {
    // Nine digits are ample for milliseconds. The cap matters for ".9996", which rounds to 1000:
    // it stays 999, as a carry at 23:59:59 would run past the end of the day.
    const int msec = fraction_.isEmpty()
                         ? 0
                         : qMin(999, qRound(QString(QStringLiteral("0.") + fraction_.left(9)).toDouble() * 1000));
    return QTime::fromMSecsSinceStartOfDay(secondOfDay_ * 1000 + msec);
}

double TXSDateTime::AsDateTime() const {
    return platform::toDayCount(date_) + time().msecsSinceStartOfDay() / (kSecondsPerDay * 1000.0);
}

void TXSDateTime::SetAsDateTime(double dayCount) {
    const QDate date = platform::dateFromDayCount(dayCount);
    if (!date.isValid()) throw std::invalid_argument("the day count " + std::to_string(dayCount) + " is not a date");
    // floor keeps the fraction from going negative before day 0: -1.25 gives 0.75, which is 18:00.
    qint64 msecs = std::llround((dayCount - std::floor(dayCount)) * kSecondsPerDay * 1000.0);
    date_ = date;
    if (msecs >= qint64(kSecondsPerDay) * 1000) {  // rounded up to the next midnight
        date_ = date_.addDays(1);
        msecs = 0;
    }
    secondOfDay_ = int(msecs / 1000);
    fraction_ = millisecondDigits(int(msecs % 1000));
    hasOffset_ = utc_ = false;
    offsetSeconds_ = 0;
}

}  // namespace soap
