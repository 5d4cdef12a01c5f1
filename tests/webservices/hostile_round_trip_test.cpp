// Every data-contract class of the catalogue, the spelled-out ones among
// them, filled with hostile values, written as an element and as an envelope
// and read back, in time zones whose daylight-saving gaps swallow the local
// times the messages carry: what comes back is what was written.
#include "platform/soap/soap_message.h"
#include "webservices/contracts.h"
#include "webservices/registration.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <typeinfo>

using namespace soap;

namespace {

// Time zones as POSIX rules, so that no zone database is needed.
struct Zone {
    const char* name;
    // POSIX offsets count westwards, so BRT3 is three hours behind UTC and IST-5:30 is ahead of
    // it. M11.1.0/0 means the first Sunday of November at 00:00, which in 2018 is the 4th, the
    // gapDay of that row.
    const char* rule;
    QDate gapDay;  // a day on which the zone skips the local time gapTime
    QTime gapTime;
};
// Zones without daylight saving leave gapDay null, and the test then skips the check of the gap.
const Zone kZones[] = {
    {"America/Sao_Paulo (2018 rules)", "BRT3BRST,M11.1.0/0,M2.3.0/0", {2018, 11, 4}, {0, 0}},
    {"Europe/Berlin", "CET-1CEST,M3.5.0,M10.5.0/3", {2024, 3, 31}, {2, 30}},
    {"Pacific/Chatham", "<+1245>-12:45<+1345>,M9.5.0/2:45,M4.1.0/3:45", {2024, 9, 29}, {3, 0}},
    {"Asia/Kolkata", "IST-5:30", {}, {}},
    {"UTC", "UTC0", {}, {}},
};

// Switches the process to another time zone for the lifetime of the object. The setting is global,
// so instances must end in reverse order of creation for each to restore what it found.
class ScopedTimeZone {
public:
    // Both members read the old environment in the initialiser list, before the body overwrites
    // it. Without tzset() the C library could go on using the previous rule.
    explicit ScopedTimeZone(const char* rule) : had_(qEnvironmentVariableIsSet("TZ")), old_(qgetenv("TZ")) {
        qputenv("TZ", rule);
        tzset();
    }
    ~ScopedTimeZone() {
        // qgetenv() gives an empty array for an unset variable as well as for an empty one, so
        // had_ is needed to restore the difference.
        if (had_) qputenv("TZ", old_);
        else qunsetenv("TZ");
        tzset();
    }

private:
    bool had_;
    QByteArray old_;
};

// These texts hold markup characters and character-reference lookalikes, a null string, outer
// blanks, all three line endings, and a character outside the basic plane, which takes two UTF-16
// units. An XML reader turns a literal carriage return into a line feed, so it must be written as
// a reference to survive.
const QString kStrings[] = {
    QStringLiteral("&<>\"' &amp; ]]> --> <!--"),  QString(),
    QStringLiteral("  espaços antes e depois  "), QStringLiteral("linha 1\r\nlinha 2\rlinha 3\n\ttab"),
    QStringLiteral("Frigorífico São João – 😀"),
};
// A conversion through local time would move the first three in the zones named beside them.
// Others carry seven fractional digits, more than the milliseconds of QTime, or a trailing zero
// and an offset, which must be kept as written.
const char* const kDates[] = {
    "2018-11-04T00:00:00",  // Sao Paulo skips midnight
    "2024-03-31T02:30:00",  // Berlin skips 02:00 to 03:00
    "2024-09-29T03:00:00",  // Chatham skips 02:45 to 03:45
    "2024-10-27T02:30:00",  // Berlin has it twice
    "2024-02-29T23:59:59.9999999+14:00",
    "0001-01-01T00:00:00Z",
    "2024-01-31T08:00:00.250-03:00",
};
// The second value has 29 digits, far more than a double can hold, so a detour through floating
// point would show up as a changed text.
const char* const kDecimals[] = {"-0.0000000000000000000000000001", "79228162514264337593543950335", "0", "-12.5"};
// NaN and negative zero defeat a plain comparison with ==, which is why sameDouble exists. The
// others are the largest finite double, the smallest positive one, negative infinity and a
// fraction that binary cannot represent exactly.
const double kDoubles[] = {std::numeric_limits<double>::quiet_NaN(), -0.0, 1.7976931348623157e308, 5e-324,
                           -std::numeric_limits<double>::infinity(), 0.1};
// Covers what a copy of a document can easily lose: escapes in a namespace and in an attribute,
// carriage returns as references, a comment, a processing instruction, CDATA, and a child that
// cancels the default namespace.
const char* const kDocument =
    "<a:b xmlns:a=\"urn:x?a=1&amp;b=&quot;2&quot;\" c=\"&lt;&#13;&#10;&amp;\"><!-- nota --><?alvo dados?>"
    "t&amp;&#13;<![CDATA[<x>]]><d xmlns=\"\">e</d></a:b>";
const char* const kUncatalogued = "<o:Extra xmlns:o=\"urn:outro?x=1&amp;y=2\" o:v=\"&quot;\">&lt;x&gt;</o:Extra>";

// Builds the 256 bytes from 0 to 255, so that zero bytes and values above 127 pass through the
// binary members too.
QByteArray everyByte() {
    QByteArray bytes;
    for (int b = 0; b < 256; ++b) bytes += char(b);
    return bytes;
}

// Fills every member of an instance, choosing among the hostile values by a
// turn that moves on with each value, so that classes see different ones.
class HostileFiller {
public:
    // The outermost call uses depth 0. The extra element is added only where the description
    // admits that its list of members is incomplete.
    void fill(DataObject& o, int depth) {
        for (std::size_t i = 0; i < o.memberCount(); ++i) member(o, i, depth);
        if (!o.typeInfo().allMembersCatalogued()) o.addUncataloguedMember({kUncatalogued});
    }

private:
    template <class T, std::size_t N>
    const T& pick(const T (&values)[N]) {
        // One counter serves all the tables and wraps by the table's size: turn 7 takes index 2 of
        // the five strings. It is unsigned, so even an overflow would be well defined.
        return values[turn_++ % N];
    }

    std::unique_ptr<TRemotable> valueObject(ValueKind kind) {
        // Callers pass only Decimal or DateTime; whatever is not Decimal becomes a date.
        if (kind == ValueKind::Decimal) return std::make_unique<TXSDecimal>(pick(kDecimals));
        auto d = std::make_unique<TXSDateTime>();
        d->XSToNative(pick(kDates));
        return d;
    }

    // Supplies the items of arrays that hold plain values. Two calls in a row for Int or Long give
    // one minimum and one maximum, as each moves the turn by one.
    QVariant value(ValueKind kind) {
        switch (kind) {
            case ValueKind::Int:
                return qint64(turn_++ % 2 ? std::numeric_limits<qint32>::min() : std::numeric_limits<qint32>::max());
            case ValueKind::Long:
                return qint64(turn_++ % 2 ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max());
            case ValueKind::UnsignedByte:
                return qint64(255);
            default:
                return pick(kStrings);
        }
    }

    QVariant variant() {
        switch (turn_++ % 5) {
            case 0:
                return {};
            case 1:
                return pick(kStrings);
            case 2:
                // The explicit qint64 gives the variant the LongLong type that sameVariant
                // compares.
                return qint64(std::numeric_limits<qint64>::min());
            case 3:
                return 0.1;
            default:
                return false;
        }
    }

    void member(DataObject& o, std::size_t i, int depth) {
        const MemberInfo& m = o.member(i);
        switch (m.kind) {
            case ValueKind::String:
            case ValueKind::WideString:
                o.setText(i, pick(kStrings));
                break;
            case ValueKind::Int:
                o.setInteger(i, std::numeric_limits<qint32>::min());
                break;
            case ValueKind::Long:
                o.setInteger(i, std::numeric_limits<qint64>::max());
                break;
            case ValueKind::Short:
                o.setInteger(i, std::numeric_limits<qint16>::min());
                break;
            case ValueKind::UnsignedByte:
                o.setInteger(i, 255);
                break;
            case ValueKind::Double:
                o.setReal(i, pick(kDoubles));
                break;
            case ValueKind::Boolean:
                o.setBoolean(i, turn_++ % 2);
                break;
            case ValueKind::Bytes:
                o.setBytes(i, everyByte());
                break;
            case ValueKind::Variant:
                o.setVariant(i, variant());
                break;
            case ValueKind::XmlDocument:
                // One turn in three stores a null document, so null and filled documents both make
                // the trip.
                o.setDocument(i, turn_++ % 3 ? std::make_shared<XmlDocument>(XmlDocument{kDocument}) : nullptr);
                break;
            case ValueKind::Enumeration:  // the values of most enumerations are not in the catalogue
                // Takes the last ordinal, for example 2 for three values, which would expose a
                // list cut short. With no values listed, the member is left as it was.
                if (!m.type->enumValues.empty()) o.setEnumOrdinal(i, int(m.type->enumValues.size()) - 1);
                break;
            // One turn in four assigns null. The condition advances the turn before valueObject()
            // draws its own value.
            case ValueKind::Decimal:
            case ValueKind::DateTime:
                (void)o.setObject(i, turn_++ % 4 ? valueObject(m.kind) : nullptr);
                break;
            // The depth limit ends the recursion for types that contain themselves: the outer
            // object is at 0, its children at 1, theirs at 2, and object members at depth 2 are
            // set to null.
            case ValueKind::Object:
                (void)o.setObject(i, depth < 2 ? object(*m.type, depth + 1) : nullptr);
                break;
            case ValueKind::Array:
                if (o.hasObjectItems(i)) {
                    ObjectList items;
                    const bool objects = m.type->itemKind == ValueKind::Object;
                    // Decimals and dates do not nest, so their arrays are filled at any depth.
                    // Arrays of objects at depth 2 are stored empty instead.
                    if (!objects || depth < 2) {
                        items.push_back(objects ? object(*m.type->itemType, depth + 1) : valueObject(m.type->itemKind));
                        // A null item after a real one checks that it keeps its place and is not
                        // dropped from the count.
                        items.push_back(nullptr);
                    }
                    (void)o.setItems(i, std::move(items));
                } else {
                    o.setValues(i, {value(m.type->itemKind), value(m.type->itemKind)});
                }
                break;
        }
    }

    std::unique_ptr<DataObject> object(const TypeInfo& cls, int depth) {
        auto o = createObject(cls);
        fill(*o, depth);
        return o;
    }

    unsigned turn_ = 0;
};

// An XML text as the module writes it, so that two texts of the same
// content compare equal.
QString normalised(const QString& xml) {
    QString out;
    XmlOut writer(&out);
    copyXml(xml, writer, "a compared document");
    return out;
}

bool sameDouble(double a, double b) {
    // NaN is unequal even to itself, so two of them are matched explicitly. Negative and positive
    // zero are equal to ==, and only the sign bit tells them apart.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return a == b && std::signbit(a) == std::signbit(b);
}

bool sameVariant(const QVariant& a, const QVariant& b) {
    // A null matches only another null. For Double, Bool and LongLong the type must agree as well,
    // so a number that came back as its text is reported.
    if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
    switch (a.typeId()) {
        case QMetaType::Double:
            return b.typeId() == QMetaType::Double && sameDouble(a.toDouble(), b.toDouble());
        case QMetaType::Bool:
            return b.typeId() == QMetaType::Bool && a.toBool() == b.toBool();
        case QMetaType::LongLong:
            return b.typeId() == QMetaType::LongLong && a.toLongLong() == b.toLongLong();
        default:
            return a.toString() == b.toString();
    }
}

// The first difference between two instances, or empty.
std::string difference(const TRemotable* a, const TRemotable* b, const std::string& path);

std::string difference(const DataObject& a, const DataObject& b, const std::string& path) {
    // Descriptions are compared by address: both objects must refer to the very same entry, not
    // merely to one with an equal name.
    if (&a.typeInfo() != &b.typeInfo()) return path + ": read back as " + b.typeInfo().qualifiedName();
    if (typeid(a) != typeid(b)) return path + ": read back as another C++ class";
    for (std::size_t i = 0; i < a.memberCount(); ++i) {
        const MemberInfo& m = a.member(i);
        const std::string at = path + "/" + m.name;
        // The flags come first, because a member stored as null and a member left out are
        // different messages even though both may read as null.
        if (a.isStored(i) != b.isStored(i)) return at + ": stored " + std::to_string(b.isStored(i));
        if (!a.isStored(i)) continue;
        bool same = true;
        switch (m.kind) {
            case ValueKind::String:
            case ValueKind::WideString:
                same = a.text(i) == b.text(i);
                break;
            case ValueKind::Int:
            case ValueKind::Long:
            case ValueKind::Short:
            case ValueKind::UnsignedByte:
                same = a.integer(i) == b.integer(i);
                break;
            case ValueKind::Double:
                same = sameDouble(a.real(i), b.real(i));
                break;
            case ValueKind::Boolean:
                same = a.boolean(i) == b.boolean(i);
                break;
            case ValueKind::Bytes:
                same = a.bytes(i) == b.bytes(i);
                break;
            case ValueKind::Enumeration:
                same = a.enumOrdinal(i) == b.enumOrdinal(i);
                break;
            case ValueKind::Variant:
                same = sameVariant(a.variant(i), b.variant(i));
                break;
            case ValueKind::XmlDocument:
                // Only the original is normalised, since the text read back is expected to be in
                // the module's own form already. Two null documents are equal, one alone is not.
                same = !a.document(i) ? !b.document(i)
                                      : b.document(i) && normalised(a.document(i)->xml) == b.document(i)->xml;
                break;
            case ValueKind::Decimal:
            case ValueKind::DateTime:
            case ValueKind::Object:
                // Goes through the pointer overload, which copes with null and picks the
                // comparison by type. Its result already carries the full path and is returned
                // unchanged.
                if (auto d = difference(a.object(i), b.object(i), at); !d.empty()) return d;
                break;
            case ValueKind::Array:
                if (a.hasObjectItems(i)) {
                    // The sizes must agree before the loop indexes both lists with the same k.
                    if (a.items(i).size() != b.items(i).size()) return at + ": another number of items";
                    for (std::size_t k = 0; k < a.items(i).size(); ++k)
                        if (auto d = difference(a.items(i)[k].get(), b.items(i)[k].get(),
                                                at + "[" + std::to_string(k) + "]");
                            !d.empty())
                            return d;
                } else {
                    same = a.values(i).size() == b.values(i).size();
                    // Testing same in the loop condition also keeps the loop from running past the
                    // shorter list when the sizes differ.
                    for (qsizetype k = 0; same && k < a.values(i).size(); ++k)
                        same = a.values(i)[k].toString() == b.values(i)[k].toString();
                }
                break;
        }
        if (!same) return at + ": another value";
    }
    // These members are compared in order after their number, again with only the original side
    // normalised.
    if (a.uncataloguedMembers().size() != b.uncataloguedMembers().size())
        return path + ": members the catalogue does not name";
    for (std::size_t k = 0; k < a.uncataloguedMembers().size(); ++k)
        if (normalised(a.uncataloguedMembers()[k].xml) != b.uncataloguedMembers()[k].xml)
            return path + ": member the catalogue does not name, " + b.uncataloguedMembers()[k].xml.toStdString();
    return {};
}

std::string difference(const TRemotable* a, const TRemotable* b, const std::string& path) {
    // Two nulls are equal and yield the empty text; beyond this line both pointers can be
    // dereferenced.
    if (!a || !b) return !a && !b ? std::string() : path + ": null on one side only";
    if (const auto* d = dynamic_cast<const TXSDecimal*>(a)) {
        const auto* e = dynamic_cast<const TXSDecimal*>(b);
        return e && e->DecimalString() == d->DecimalString() ? std::string() : path + ": another decimal";
    }
    if (const auto* d = dynamic_cast<const TXSDateTime*>(a)) {
        const auto* e = dynamic_cast<const TXSDateTime*>(b);
        // The comparison is of the written text, so the same instant with another offset or
        // another number of fractional digits counts as a difference.
        if (e && e->NativeToXS() == d->NativeToXS()) return {};
        return path + ": " + d->NativeToXS().toStdString() + " came back as " +
               (e ? e->NativeToXS().toStdString() : "?");
    }
    // What is neither a decimal nor a date is taken to be a DataObject on both sides. The
    // static_cast does not check this, so another kind of TRemotable would need its own branch
    // above.
    return difference(*static_cast<const DataObject*>(a), *static_cast<const DataObject*>(b), path);
}

// The factory returns a bare DataObject for types without their own class, so an exact type
// comparison tells the two apart.
bool isSpelledOut(const DataObject& o) { return typeid(o) != typeid(DataObject); }

}  // namespace

TEST(HostileRoundTrip, EveryClassComesBackAsWrittenInEveryTimeZone) {
    webservices::registerAtLoad();
    const auto* catalogue = webservices::moduleCatalogue();
    ASSERT_TRUE(catalogue);
    for (const Zone& zone : kZones) {
        SCOPED_TRACE(zone.name);
        // Declared inside the loop, so the former zone is restored before the next one is set.
        const ScopedTimeZone tz(zone.rule);
        // Qt may report a time inside the gap as invalid or move it to another time, and both are
        // accepted. Only a valid result with gapTime unchanged shows that the rule had no effect.
        if (zone.gapDay.isValid()) {  // the zone is in force: its gap swallows that local time
            const QDateTime local(zone.gapDay, zone.gapTime);
            EXPECT_FALSE(local.isValid() && local.time() == zone.gapTime) << local.toString().toStdString();
        }
        for (const char* date : kDates) {  // each date in each zone, whatever the classes drew
            webservices::WSNFe::NotaFiscal3 nota;
            auto value = std::make_unique<TXSDateTime>();
            value->XSToNative(date);
            (void)nota.SetDataEmissao(std::move(value));
            const QString ns = QString::fromStdString(nota.typeInfo().namespaceUri);
            const auto back = readElement(writeElement(nota, "NotaFiscal", ns, RemClassRegistry()), nota.typeInfo(),
                                          RemClassRegistry());
            EXPECT_EQ(
                back->objectAs<TXSDateTime>(webservices::WSNFe::NotaFiscal3::kDataEmissao)->NativeToXS().toStdString(),
                date);
        }
        std::size_t classes = 0, spelledOut = 0;
        for (const webservices::UnitCatalogue& unit : catalogue->units())
            for (const TypeInfo& cls : unit.types) {
                if (cls.category != TypeCategory::Class) continue;
                auto original = createObject(cls);
                // A fresh filler starts at turn 0, so the values of a class depend only on its own
                // members. They are the same in each zone, and a failure can be repeated.
                HostileFiller().fill(*original, 0);
                spelledOut += isSpelledOut(*original);
                ++classes;
                const QString name = QString::fromStdString(cls.xmlName), ns = QString::fromStdString(cls.namespaceUri);
                for (const bool envelope : {false, true}) {
                    SCOPED_TRACE(cls.qualifiedName() + (envelope ? " in an envelope" : " as an element"));
                    std::unique_ptr<DataObject> back;
                    // A message error is recorded as a failure of this class and form, named by
                    // the trace, and the loop goes on to the next.
                    try {
                        back = envelope ? readEnvelope(writeEnvelope(*original, name, ns, RemClassRegistry()), cls,
                                                       RemClassRegistry(), {}, ReadMode::Lenient)
                                        : readElement(writeElement(*original, name, ns, RemClassRegistry()), cls,
                                                      RemClassRegistry(), {}, ReadMode::Lenient);
                    } catch (const MessageError& e) {
                        ADD_FAILURE() << e.what();
                        continue;
                    }
                    ASSERT_TRUE(back);
                    EXPECT_EQ(difference(*original, *back, cls.xmlName), "");
                }
            }
        // The totals are checked once per zone and keep an incomplete catalogue from passing
        // unnoticed. A change in the number of classes has to be followed here.
        EXPECT_EQ(classes, 1010u);
        // NotaFiscal3 and NotaFiscal, Protocolos of three units, the 59 RetornoOf
        // and 21 PaginacaoOf types, six fleet classes, CepStruct.
        EXPECT_EQ(spelledOut, 2u + 3u + 59u + 21u + 6u + 1u);
    }
}

TEST(HostileRoundTrip, WhatXmlCannotCarryIsRefusedNamingTheMember) {
    webservices::registerAtLoad();
    // Positions in the expected messages count from 1: after the two letters of "ab" the lone
    // surrogate is character 3. A surrogate is tried both at the end and before an ordinary
    // letter, as a high and as a low half.
    const struct {
        QString text;
        const char* says;
    } cases[] = {
        {QStringLiteral("a") + QChar(0x01), "the control character U+0001 at character 2"},
        {QStringLiteral("ab") + QChar(0xD800), "an unpaired surrogate U+D800 at character 3"},
        {QString(QChar(0xDC00)) + QStringLiteral("x"), "an unpaired surrogate U+DC00 at character 1"},
        {QStringLiteral("x") + QChar(0xFFFE), "the non-character U+FFFE"},
    };
    for (const auto& c : cases) {
        webservices::WSNFe::NotaFiscal3 nota;
        nota.SetChave(c.text);
        try {
            soap::writeEnvelope(nota, "NotaFiscal", QString::fromStdString(nota.typeInfo().namespaceUri),
                                RemClassRegistry());
            // Reached only when the writer accepted the text, which is the failure this test looks
            // for.
            ADD_FAILURE() << "written: " << c.says;
        } catch (const MessageError& e) {
            // The message names the class by its identifier, NotaFiscal3, and not by the element
            // name passed to writeEnvelope. Searching for a part leaves the wording around it
            // free.
            EXPECT_NE(std::string(e.what()).find(std::string("member Chave of NotaFiscal3 holds ") + c.says),
                      std::string::npos)
                << e.what();
        }
    }
}
