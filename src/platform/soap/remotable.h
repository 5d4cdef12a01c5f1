#pragma once
#include <QDateTime>
#include <QString>

// The base of remotable objects and the two value objects of the web-service
// runtime: a decimal kept exactly as its text, and a date-time with its
// time-zone offset, both in the lexical forms of XML Schema.
namespace soap {

class TRemotable {
public:
    TRemotable();
    virtual ~TRemotable();
    TRemotable(const TRemotable&) = delete;
    TRemotable& operator=(const TRemotable&) = delete;
};

// An xsd:decimal: an optional sign, digits, an optional fraction. Kept as
// normalised text so that no digit is lost to a binary floating point.
class TXSDecimal : public TRemotable {
public:
    static constexpr qsizetype kMaxLength = 1000;  // characters of a decimal's text

    TXSDecimal();  // 0
    // Throws std::invalid_argument when the text is not a decimal number or
    // is longer than kMaxLength.
    explicit TXSDecimal(const QString& text);
    ~TXSDecimal() override;

    const QString& DecimalString() const { return text_; }
    void SetDecimalString(const QString& text);
    double AsDouble() const;

    static bool isDecimalText(const QString& text);

private:
    QString text_;
};

// An xsd:dateTime: a date, a time of day with an optional fraction of a
// second, and an optional time-zone offset ("Z" or +hh:mm). The value is kept
// as written: its date and time never pass through the local clock, so a
// time that the local zone skips (a daylight-saving gap) stays what it is,
// and a value without offset is written without one.
class TXSDateTime : public TRemotable {
public:
    TXSDateTime();  // 30/12/1899 00:00, the day count 0, with no offset
    // The date and time the value shows, with its offset when it has one
    // (UTC, an offset or a time zone); a local time is taken without offset.
    // Throws std::invalid_argument for an invalid value.
    explicit TXSDateTime(const QDateTime& value);
    ~TXSDateTime() override;

    // Throws std::invalid_argument when the text is not an xsd:dateTime.
    // 24:00:00 is the end of the day, written back as 00:00:00 of the next.
    void XSToNative(const QString& text);
    QString NativeToXS() const;

    // The module's day count (days since 30/12/1899, fraction the time), of
    // the date and time as written; setting it leaves the value without offset.
    double AsDateTime() const;
    void SetAsDateTime(double dayCount);

    QDate date() const { return date_; }
    QTime time() const;  // to the millisecond
    bool hasOffset() const { return hasOffset_; }
    int offsetSeconds() const { return offsetSeconds_; }  // east of UTC; 0 when none

private:
    QDate date_;
    int secondOfDay_ = 0;
    QString fraction_;  // the digits after the decimal point, as given
    bool hasOffset_ = false;
    bool utc_ = false;  // written "Z"
    int offsetSeconds_ = 0;
};

}  // namespace soap
