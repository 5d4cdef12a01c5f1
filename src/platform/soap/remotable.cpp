#include "platform/soap/remotable.h"

#include "platform/core/day_count.h"

#include <QRegularExpression>
#include <stdexcept>

namespace soap {

TRemotable::TRemotable() = default;
TRemotable::~TRemotable() = default;

namespace {
const QRegularExpression& decimalPattern() {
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
    if (whole.isEmpty()) whole = QStringLiteral("0");
    while (fraction.endsWith('0')) fraction.chop(1);
    QString result = fraction.isEmpty() ? whole : whole + '.' + fraction;
    if (negative && result != QStringLiteral("0")) result.prepend('-');
    return result;
}
}  // namespace

TXSDecimal::TXSDecimal() : text_(QStringLiteral("0")) {}

TXSDecimal::TXSDecimal(const QString& text) { SetDecimalString(text); }

TXSDecimal::~TXSDecimal() = default;

bool TXSDecimal::isDecimalText(const QString& text) {
    return text.size() <= 1000 && decimalPattern().match(text.trimmed()).hasMatch();
}

void TXSDecimal::SetDecimalString(const QString& text) {
    if (!isDecimalText(text))
        throw std::invalid_argument("\"" + text.left(40).toStdString() + "\" is not a decimal number");
    text_ = normalisedDecimal(text);
}

double TXSDecimal::AsDouble() const { return text_.toDouble(); }

TXSDateTime::TXSDateTime() : value_(QDate(1899, 12, 30), QTime(0, 0)) {}

TXSDateTime::TXSDateTime(const QDateTime& value) : value_(value) {}

TXSDateTime::~TXSDateTime() = default;

void TXSDateTime::XSToNative(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral(
        "^(-?\\d{4,})-(\\d{2})-(\\d{2})T(\\d{2}):(\\d{2}):(\\d{2})(\\.\\d+)?(Z|[+-]\\d{2}:\\d{2})?$"));
    const auto m = pattern.match(text.trimmed());
    const auto fail = [&] {
        throw std::invalid_argument("\"" + text.left(40).toStdString() + "\" is not a date and time (xsd:dateTime)");
    };
    if (!m.hasMatch()) fail();
    const QDate date(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    const int msec = m.captured(7).isEmpty() ? 0 : qRound(m.captured(7).toDouble() * 1000);
    QTime time(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), qMin(msec, 999));
    if (!date.isValid() || !time.isValid()) fail();
    const QString zone = m.captured(8);
    if (zone.isEmpty()) {
        value_ = QDateTime(date, time);
    } else if (zone == QStringLiteral("Z")) {
        value_ = QDateTime(date, time, Qt::UTC);
    } else {
        const int sign = zone.startsWith('-') ? -1 : 1;
        const int hours = zone.mid(1, 2).toInt(), minutes = zone.mid(4, 2).toInt();
        if (hours > 14 || minutes > 59) fail();
        value_ = QDateTime(date, time, Qt::OffsetFromUTC, sign * (hours * 3600 + minutes * 60));
    }
}

QString TXSDateTime::NativeToXS() const {
    QString text = value_.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    if (value_.time().msec() != 0) text += QStringLiteral(".%1").arg(value_.time().msec(), 3, 10, QChar('0'));
    if (value_.timeSpec() == Qt::UTC) return text + 'Z';
    if (value_.timeSpec() != Qt::LocalTime) {
        const int offset = value_.offsetFromUtc();
        const int a = qAbs(offset) / 60;
        text += QStringLiteral("%1%2:%3")
                    .arg(offset < 0 ? '-' : '+')
                    .arg(a / 60, 2, 10, QChar('0'))
                    .arg(a % 60, 2, 10, QChar('0'));
    }
    return text;
}

double TXSDateTime::AsDateTime() const {
    return platform::toDayCount(QDateTime(value_.date(), value_.time()));
}

void TXSDateTime::SetAsDateTime(double dayCount) { value_ = platform::dateTimeFromDayCount(dayCount); }

}  // namespace soap
