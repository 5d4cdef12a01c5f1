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
    TXSDecimal();  // 0
    // Throws std::invalid_argument when the text is not a decimal number.
    explicit TXSDecimal(const QString& text);
    ~TXSDecimal() override;

    const QString& DecimalString() const { return text_; }
    void SetDecimalString(const QString& text);
    double AsDouble() const;

    static bool isDecimalText(const QString& text);

private:
    QString text_;
};

// An xsd:dateTime: date, time of day with optional fraction of a second,
// and an optional time-zone offset.
class TXSDateTime : public TRemotable {
public:
    TXSDateTime();  // 30/12/1899 00:00, the day count 0, with no offset
    explicit TXSDateTime(const QDateTime& value);
    ~TXSDateTime() override;

    // Throws std::invalid_argument when the text is not an xsd:dateTime.
    void XSToNative(const QString& text);
    QString NativeToXS() const;

    // The module's day count (days since 30/12/1899, fraction the time).
    double AsDateTime() const;
    void SetAsDateTime(double dayCount);

    const QDateTime& value() const { return value_; }
    bool hasOffset() const { return value_.timeSpec() == Qt::OffsetFromUTC || value_.timeSpec() == Qt::UTC; }

private:
    QDateTime value_;
};

}  // namespace soap
