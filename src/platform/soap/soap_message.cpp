/*
 * Turns data objects into XML, bare or inside a SOAP envelope, and reads such XML back into an
 * object of a given class. Writing walks the object twice: once to collect the namespaces and give
 * them prefixes, and once to write the members. Reading pulls the tokens through next(), which
 * tracks the depth and refuses what SOAP forbids, while object(), member() and array() call one
 * another down the element tree. Both directions ask itemNameOf for the name of an array's items,
 * so they agree on it. A Writer or Reader keeps the state of a single message and is made anew for
 * each call.
 */
#include "platform/soap/soap_message.h"

#include "platform/soap/value_text.h"

#include <QXmlStreamReader>
#include <cmath>
#include <map>
#include <set>
#include <string>

namespace soap {

namespace {

QString q(const std::string& s) { return QString::fromStdString(s); }

// A name registered for the member on the class or an ancestor comes before the array type's own.
// The member must be an array, as its type is read without a check.
std::string itemNameOf(const DataObject& o, const MemberInfo& m, const RemotableRegistry& registry) {
    if (auto name = registry.arrayItemName(o.typeInfo(), m.name)) return *name;
    return m.type->itemName;
}

// ---- writing ---------------------------------------------------------------

class Writer {
public:
    // The registry and the options are held by reference and the bytes by pointer, so all three
    // must outlive the writer.
    Writer(QByteArray& out, const RemotableRegistry& registry, const WriteOptions& options)
            : out_(&out), registry_(registry), options_(options) {}

    void document(const DataObject& o, const QString& name, const QString& ns, bool envelope) {
        out_.startDocument();
        if (envelope) {
            out_.startElement(QStringLiteral("s:Envelope"));
            out_.declareNamespace(QStringLiteral("s"), kEnvelopeNamespace);
            out_.startElement(QStringLiteral("s:Body"));
        }
        // Every namespace gets a prefix on the body element; no default
        // namespace, so that an embedded XML document's unqualified elements
        // stay in no namespace.
        std::set<std::string> namespaces;
        // The declarations stand on the body element, ahead of its content, so the whole tree has
        // to be searched before that element is opened.
        collectNamespaces(o, namespaces);
        // The body's namespace is taken out because it gets "t"; left in, it would be given a
        // second prefix in the loop below and lose the first.
        namespaces.erase(ns.toStdString());
        prefixes_[ns] = QStringLiteral("t");
        int next = 0;
        // The set is sorted, so the same namespaces always get the same numbers: "urn:a" and
        // "urn:b" become a1 and a2.
        for (const std::string& other : namespaces) prefixes_[q(other)] = QStringLiteral("a%1").arg(++next);
        out_.startElement(qualified(ns, name));
        if (!ns.isEmpty()) out_.declareNamespace(QStringLiteral("t"), ns);
        // The body's namespace was declared above, and an empty one cannot be bound to a prefix.
        for (const auto& [uri, prefix] : prefixes_)
            if (!uri.isEmpty() && uri != ns) out_.declareNamespace(prefix, uri);
        out_.declareNamespace(QStringLiteral("i"), kSchemaInstanceNamespace);
        // The members take the namespace of the object's class, which may differ from that of the
        // body element; it was collected too, so it has a prefix.
        members(o);
        out_.endElement();
        if (envelope) {
            out_.endElement();
            out_.endElement();
        }
        out_.endDocument();
    }

private:
    void collectNamespaces(const DataObject& o, std::set<std::string>& out) {
        // Added even for an object without stored members, because members() looks up names by
        // class.
        out.insert(o.typeInfo().namespaceUri);
        for (std::size_t i = 0; i < o.memberCount(); ++i) {
            // The same test as in members(): what is not written needs no prefix.
            if (!o.isStored(i)) continue;
            const MemberInfo& m = o.member(i);
            if (m.kind == ValueKind::Object) {
                if (const auto* child = o.objectAs<DataObject>(i)) collectNamespaces(*child, out);
            } else if (m.kind == ValueKind::Array) {
                // The items are named in the array type's namespace, which may be neither the
                // class's nor that of the item type.
                out.insert(m.type->namespaceUri);
                if (o.hasObjectItems(i))
                    for (const auto& item : o.items(i))
                        if (const auto* child = dynamic_cast<const DataObject*>(item.get()))
                            collectNamespaces(*child, out);
            }
        }
    }

    // The element name in its namespace; no namespace, no prefix.
    QString qualified(const QString& ns, const QString& name) const {
        if (ns.isEmpty()) return name;
        const auto it = prefixes_.find(ns);
        // Reached when a namespace is used that collectNamespaces did not find; a change to what
        // members() writes has to be matched there.
        if (it == prefixes_.end()) throw MessageError("no prefix for the namespace \"" + ns.toStdString() + "\"");
        return it->second + u':' + name;
    }

    void nil(const QString& element) {
        out_.startElement(element);
        out_.attribute(QStringLiteral("i:nil"), QStringLiteral("true"), "nil");
        out_.endElement();
    }

    void object(const DataObject& o, const QString& element) {
        out_.startElement(element);
        // The element was named by the parent, but the members inside follow the child's own class
        // and namespace.
        members(o);
        out_.endElement();
    }

    void valueObject(const QString& element, const TRemotable* value) {
        // A null pointer fails both casts and so ends as a nil element.
        if (const auto* d = dynamic_cast<const TXSDecimal*>(value))
            out_.textElement(element, d->DecimalString(), "a decimal");
        else if (const auto* t = dynamic_cast<const TXSDateTime*>(value))
            out_.textElement(element, t->NativeToXS(), "a date");
        else nil(element);
    }

    void members(const DataObject& o) {
        const QString ns = q(o.typeInfo().namespaceUri);
        for (std::size_t i = 0; i < o.memberCount(); ++i) {
            if (!o.isStored(i)) continue;
            const MemberInfo& m = o.member(i);
            const QString element = qualified(ns, q(m.name));
            const std::string what = "member " + m.name + " of " + o.typeInfo().identifier;
            // Kinds that have a text form are finished here, and the switch below sees only the
            // others.
            if (const auto value = valueTextOf(o, i)) {
                if (value->nil) {
                    nil(element);
                } else if (m.kind == ValueKind::Variant) {  // an untyped member says what it holds
                    out_.startElement(element);
                    // The body element does not declare this prefix, so each untyped member brings
                    // its own.
                    out_.declareNamespace(QStringLiteral("x"), kSchemaNamespace);
                    out_.attribute(QStringLiteral("i:type"), "x:" + value->type, what);
                    out_.characters(value->text, what);
                    out_.endElement();
                } else {
                    out_.textElement(element, value->text, what);
                }
                continue;
            }
            switch (m.kind) {
                case ValueKind::XmlDocument:
                    // A missing document is written as nil, which keeps it apart from a document
                    // that is there.
                    if (const auto doc = o.document(i)) {
                        out_.startElement(element);
                        copyXml(doc->xml, out_, what);
                        out_.endElement();
                    } else {
                        nil(element);
                    }
                    break;
                case ValueKind::Object:
                    if (const auto* child = o.objectAs<DataObject>(i)) object(*child, element);
                    else nil(element);
                    break;
                default:
                    array(o, i, element, what);
                    break;
            }
        }
        // Elements kept by a lenient reading go out again after the named members, so they survive
        // a round trip but not at their old place.
        for (const XmlDocument& raw : o.uncataloguedMembers())
            copyXml(raw.xml, out_, "a member of " + o.typeInfo().identifier + " that the catalogue does not name");
        // The note is an XML comment, which the reader skips; it appears only when the options ask
        // for it.
        if (options_.noteUncataloguedMembers && !o.typeInfo().allMembersCatalogued())
            out_.comment(q(" the catalogue does not name " +
                           std::string(o.memberCount() ? "all the members" : "the members") + " of " +
                           o.typeInfo().xmlName + " "));
    }

    void array(const DataObject& o, std::size_t i, const QString& element, const std::string& what) {
        const MemberInfo& m = o.member(i);
        const QString item = qualified(q(m.type->namespaceUri), q(itemNameOf(o, m, registry_)));
        out_.startElement(element);
        // The member says how its items are held: as objects (data objects, decimals, dates) or as
        // plain variants.
        if (o.hasObjectItems(i)) {
            for (const auto& entry : o.items(i)) {
                // A null entry is no DataObject, so it goes to valueObject, which writes it as
                // nil.
                if (const auto* child = dynamic_cast<const DataObject*>(entry.get())) object(*child, item);
                else valueObject(item, entry.get());
            }
        } else {
            for (const QVariant& v : o.values(i)) {
                // A null string item goes out as a text element; a null item of another kind is
                // marked nil.
                if (v.isNull() && m.type->itemKind != ValueKind::String) nil(item);
                else out_.textElement(item, itemText(m.type->itemKind, v), what);
            }
        }
        out_.endElement();
    }

    XmlOut out_;
    const RemotableRegistry& registry_;
    const WriteOptions& options_;
    std::map<QString, QString> prefixes_;  // namespace -> prefix
};

// ---- reading ---------------------------------------------------------------

class Reader {
public:
    Reader(const QByteArray& xml, const RemotableRegistry& registry, const MessageLimits& limits, ReadMode mode)
            : registry_(registry), limits_(limits), mode_(mode) {
        // Tested before the parser sees a byte; a message of exactly maxMessageBytes still passes.
        if (xml.size() > limits.maxMessageBytes)
            throw MessageError("the message has " + std::to_string(xml.size()) + " bytes, more than the " +
                               std::to_string(limits.maxMessageBytes) + " a message may have");
        r_.addData(xml);
    }

    std::unique_ptr<DataObject> element(const TypeInfo& cls) {
        // The order is fixed: reach the root element, check its name, read it up to its end tag,
        // then make sure nothing follows. A root marked nil yields a null pointer.
        nextStart();
        expectElementOf(cls);
        auto result = object(cls);
        finish();
        return result;
    }

    std::unique_ptr<DataObject> envelope(const TypeInfo& cls) {
        nextStart();
        expect(kEnvelopeNamespace, "Envelope");
        nextStart();
        // The header is optional and its content is passed over unread; the next element must then
        // be the body.
        if (r_.namespaceUri() == QLatin1String(kEnvelopeNamespace) && r_.name() == QLatin1String("Header")) {
            skipElement();
            nextStart();
        }
        expect(kEnvelopeNamespace, "Body");
        nextStart();
        // A fault is tested before the class check, so the caller gets the service's own words and
        // not a complaint about the element name. fault() always throws.
        if (r_.namespaceUri() == QLatin1String(kEnvelopeNamespace) && r_.name() == QLatin1String("Fault")) fault();
        expectElementOf(cls);
        auto result = object(cls);
        // object() has already consumed the end tag of the body's child, so just these two end
        // tags are left.
        nextEnd();  // Body
        nextEnd();  // Envelope
        finish();
        return result;
    }

private:
    [[noreturn]] void fail(const std::string& what) const {
        // The position is where the parser stands now, at or just after the token that gave the
        // error.
        throw MessageError("line " + std::to_string(r_.lineNumber()) + ", column " + std::to_string(r_.columnNumber()) +
                           ": " + what);
    }

    QXmlStreamReader::TokenType next() {
        // Every token the reader takes comes through here. Calling readNext() elsewhere would put
        // depth_ out of step and bypass the checks for errors, document types and entities.
        const auto token = r_.readNext();
        if (r_.hasError()) fail("the message is not well-formed XML: " + r_.errorString().toStdString());
        switch (token) {
            case QXmlStreamReader::DTD:
                fail("the message carries a document type declaration, which SOAP forbids");
            case QXmlStreamReader::EntityReference:
                fail("the message refers to an entity, which SOAP forbids");
            case QXmlStreamReader::StartElement:
                // The depth counts the open elements including this one: with maxDepth 3 a third
                // nested element passes and a fourth fails. This also bounds the recursion of
                // object() and array().
                if (++depth_ > limits_.maxDepth)
                    fail("elements nest deeper than " + std::to_string(limits_.maxDepth) + " levels");
                break;
            case QXmlStreamReader::EndElement:
                // After an end tag the depth no longer counts that element; the loops that compare
                // depth_ with a saved level rely on this.
                --depth_;
                break;
            default:
                break;
        }
        return token;
    }

    // Moves to the next start element; only white space may stand before it.
    void nextStart() {
        for (;;) {
            switch (next()) {
                case QXmlStreamReader::StartElement:
                    return;
                case QXmlStreamReader::Characters:
                    if (!r_.isWhitespace()) fail("text where an element was expected");
                    break;
                case QXmlStreamReader::EndElement:
                case QXmlStreamReader::EndDocument:
                    fail("the message ends where an element was expected");
                // Comments, processing instructions and the XML declaration are passed over.
                default:
                    break;
            }
        }
    }

    void nextEnd() {
        // Used where an element must be empty or its content is finished, as after nil or at the
        // end of the envelope; a child element or visible text is refused.
        for (;;) {
            switch (next()) {
                case QXmlStreamReader::EndElement:
                    return;
                case QXmlStreamReader::StartElement:
                    fail("unexpected element <" + r_.name().toString().toStdString() + ">");
                case QXmlStreamReader::Characters:
                    if (!r_.isWhitespace()) fail("unexpected text");
                    break;
                case QXmlStreamReader::EndDocument:
                    fail("the message ends too early");
                default:
                    break;
            }
        }
    }

    void finish() {
        // Reading on to the end also brings out errors in the XML behind the root element, which
        // the parser would otherwise not have reached.
        while (!r_.atEnd()) {
            const auto token = next();
            if (token == QXmlStreamReader::StartElement) fail("more than one element at the top of the message");
            if (token == QXmlStreamReader::Characters && !r_.isWhitespace()) fail("text after the message");
        }
    }

    void expect(const char* ns, const char* name) {
        if (r_.namespaceUri() != QLatin1String(ns) || r_.name() != QLatin1String(name))
            fail(std::string("expected the SOAP element ") + name + ", found <" + r_.name().toString().toStdString() +
                 ">");
    }

    // The body element must be the class's own: its XML name in its namespace.
    void expectElementOf(const TypeInfo& cls) {
        // Name and namespace must both match; a prefix plays no part, so "t:Order" and "a1:Order"
        // are equal when bound to the same namespace.
        if (r_.name() != q(cls.xmlName) || r_.namespaceUri() != q(cls.namespaceUri))
            fail("the message holds <" + r_.name().toString().toStdString() + "> in namespace \"" +
                 r_.namespaceUri().toString().toStdString() + "\" where <" + cls.xmlName + "> in \"" +
                 cls.namespaceUri + "\" (" + cls.identifier + ") was expected");
    }

    void skipElement() {
        // Called on a start tag. With the header at depth 2, a child raises the depth to 3 and
        // back to 2, and the header's own end tag brings it to 1, which ends the loop.
        const int level = depth_;
        while (depth_ >= level) {
            if (next() == QXmlStreamReader::EndDocument) fail("the message ends too early");
        }
    }

    [[noreturn]] void fault() {
        QString faultString;
        const int level = depth_;
        // Runs to the end tag of the fault element. text() consumes the end tag of faultstring as
        // well, so the depth stays in balance.
        while (depth_ >= level) {
            const auto token = next();
            // Compared by local name alone, so a faultstring with or without a namespace is found.
            if (token == QXmlStreamReader::StartElement && r_.name() == QLatin1String("faultstring"))
                faultString = text("faultstring");
            if (token == QXmlStreamReader::EndDocument) break;
        }
        throw MessageError("the service answered with a fault: " + faultString.toStdString());
    }

    bool isNil() const {
        // Looks at the current start tag, so it must be asked before the next token is read.
        // Without the attribute the value is empty and the answer is false.
        const auto v = r_.attributes().value(QLatin1String(kSchemaInstanceNamespace), QLatin1String("nil"));
        return v == QLatin1String("true") || v == QLatin1String("1");
    }

    // The text of the current element, which must hold no element.
    QString text(const std::string& what) {
        QString value;
        for (;;) {
            switch (next()) {
                case QXmlStreamReader::Characters:
                    // The parser may deliver one text in several pieces, for example around a
                    // comment: "ab", a comment and "cd" give "abcd". The limit is tested after
                    // each piece, so a long text is stopped early.
                    value += r_.text();
                    if (value.size() > limits_.maxTextLength)
                        fail("the text of " + what + " is longer than " + std::to_string(limits_.maxTextLength) +
                             " characters");
                    break;
                case QXmlStreamReader::EndElement:
                    return value;
                case QXmlStreamReader::StartElement:
                    fail("element <" + r_.name().toString().toStdString() + "> inside the value of " + what);
                case QXmlStreamReader::EndDocument:
                    fail("the message ends inside " + what);
                default:
                    break;
            }
        }
    }

    [[noreturn]] void wrongValue(const QString& value, const char* type, const std::string& what) const {
        fail("\"" + value.left(40).toStdString() + "\" is not " + type + " (" + what + ")");
    }

    qint64 integer(const QString& value, ValueKind kind, const std::string& what) const {
        bool ok = false;
        const qint64 n = value.trimmed().toLongLong(&ok);
        // The bounds follow the member's kind: 255 passes for an UnsignedByte and 256 does not.
        // For a Long the bounds are those of qint64, and toLongLong itself reports an overflow
        // through ok.
        const qint64 low = kind == ValueKind::Int            ? INT32_MIN
                           : kind == ValueKind::Short        ? INT16_MIN
                           : kind == ValueKind::UnsignedByte ? 0
                                                             : INT64_MIN;
        const qint64 high = kind == ValueKind::Int            ? INT32_MAX
                            : kind == ValueKind::Short        ? INT16_MAX
                            : kind == ValueKind::UnsignedByte ? 255
                                                              : INT64_MAX;
        if (!ok || n < low || n > high) wrongValue(value, valueKindName(kind), what);
        return n;
    }

    double real(const QString& value, const std::string& what) const {
        const QString t = value.trimmed();
        // XML Schema's spellings of the special values are matched first, with their exact case.
        if (t == "INF") return INFINITY;
        if (t == "-INF") return -INFINITY;
        if (t == "NaN") return NAN;
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok) wrongValue(value, "a double", what);
        return d;
    }

    bool boolean(const QString& value, const std::string& what) const {
        const QString t = value.trimmed();
        if (t == "true" || t == "1") return true;
        if (t == "false" || t == "0") return false;
        // Does not return, so the function needs no value after it.
        wrongValue(value, "a boolean", what);
    }

    QByteArray base64(const QString& value, const std::string& what) const {
        // The strict option makes the decoder fail at an illegal character; by default Qt would
        // skip it and hand back altered bytes.
        auto decoded = QByteArray::fromBase64Encoding(value.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded) wrongValue(value, "base64 data", what);
        return *decoded;
    }

    std::unique_ptr<TRemotable> valueObject(ValueKind kind, const QString& value, const std::string& what) const {
        // The value classes throw std::invalid_argument without knowing where they stand; the
        // catch turns that into a MessageError with the position and the member. A kind other than
        // Decimal is read as a date-time.
        try {
            if (kind == ValueKind::Decimal) return std::make_unique<TXSDecimal>(value);
            auto d = std::make_unique<TXSDateTime>();
            d->XSToNative(value);
            return d;
        } catch (const std::invalid_argument& e) {
            fail(e.what() + (" (" + what + ")"));
        }
    }

    QVariant variant(const std::string& what) {
        // Must be read before text(), which moves the parser on and leaves the start tag's
        // attributes behind.
        const QString type =
            r_.attributes().value(QLatin1String(kSchemaInstanceNamespace), QLatin1String("type")).toString();
        // Just the part after the last colon counts: "x:long" and "long" both give "long".
        const QString local = type.section(':', -1);
        const QString value = text(what);
        if (local == "boolean") return boolean(value, what);
        // The three integer types are all read in the range of a Long and held as qint64.
        if (local == "long" || local == "int" || local == "short") return integer(value, ValueKind::Long, what);
        if (local == "double" || local == "float") return real(value, what);
        // Another type, or none at all, leaves the text as it came.
        return value;
    }

    // The XML document inside the current element (withElement false: one
    // element, with comments and white space around it), or the current
    // element itself with what it holds (withElement true).
    XmlDocument copiedXml(bool withElement, const std::string& what) {
        XmlDocument doc;
        XmlOut out(&doc.xml);
        XmlTokenCopier copier;
        // The parser already stands on the start tag, which has to be copied before next()
        // replaces it.
        if (withElement) copier.copy(r_, out);
        const int level = depth_;
        int roots = 0;
        for (;;) {
            const auto token = next();
            if (token == QXmlStreamReader::EndDocument) fail("the message ends inside " + what);
            // Only the end tag of the element that was current on entry brings the depth below the
            // saved level.
            if (depth_ < level) break;
            if (!withElement && depth_ == level) {
                // At the saved level the parser is beside the inner document, not in it, so
                // visible text here would belong to no element.
                if (token == QXmlStreamReader::Characters && !r_.isWhitespace())
                    fail("text beside the XML document of " + what);
            }
            // A start tag one level down opens a top element of the inner document; the second one
            // is refused. Deeper elements are not counted.
            if (!withElement && token == QXmlStreamReader::StartElement && depth_ == level + 1 && ++roots > 1)
                fail(what + " holds more than one element; an XML document has one");
            copier.copy(r_, out);
        }
        // The loop left before copying the closing end tag. It belongs to the copy only when the
        // element itself does; otherwise it closes the member.
        if (withElement) copier.copy(r_, out);
        else if (roots == 0) fail(what + " holds no XML document (a missing one is nil)");
        return doc;
    }

    std::unique_ptr<DataObject> object(const TypeInfo& cls) {
        // A nil element must be empty; nextEnd consumes its end tag, so the caller goes on just as
        // after a full object.
        if (isNil()) {
            nextEnd();
            return nullptr;
        }
        auto o = createObject(cls);
        // One flag for each member, to find repeats. Members may come in any order, and one that
        // is absent is no error and keeps what createObject gave it.
        std::vector<bool> seen(o->memberCount(), false);
        for (;;) {
            const auto token = next();
            // member() and copiedXml consume the end tags of the children, so an end tag seen here
            // is the object's own.
            if (token == QXmlStreamReader::EndElement) return o;
            if (token == QXmlStreamReader::EndDocument) fail("the message ends inside " + cls.identifier);
            if (token == QXmlStreamReader::Characters) {
                if (!r_.isWhitespace()) fail("text where only the members of " + cls.identifier + " may stand");
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            const std::string name = r_.name().toString().toStdString();
            const int index = o->indexOf(name);
            // An unknown element is tolerated only where the class admits that its list of members
            // is incomplete, and then only in lenient mode; it is kept as raw XML for writing
            // back.
            if (index < 0 && !cls.allMembersCatalogued()) {
                if (mode_ == ReadMode::Lenient) {
                    o->addUncataloguedMember(copiedXml(true, "element <" + name + ">"));
                    continue;
                }
                fail("unknown element <" + name + "> in " + cls.identifier +
                     ", a class whose members the catalogue does not all name (a lenient reading keeps them)");
            }
            if (index < 0) fail("unknown element <" + name + "> in " + cls.identifier);
            // Tested after the lookup by name, so the elements kept above may come from another
            // namespace.
            if (r_.namespaceUri() != q(cls.namespaceUri))
                fail("element <" + name + "> of " + cls.identifier + " in namespace \"" +
                     r_.namespaceUri().toString().toStdString() + "\", expected \"" + cls.namespaceUri + "\"");
            if (seen[std::size_t(index)]) fail("member " + name + " of " + cls.identifier + " appears twice");
            seen[std::size_t(index)] = true;
            member(*o, std::size_t(index));
        }
    }

    void member(DataObject& o, std::size_t i) {
        const MemberInfo& m = o.member(i);
        const std::string what = "member " + m.name + " of " + o.typeInfo().identifier;
        // A nil object is left to object(), which makes the same test itself; consuming the end
        // tag here as well would swallow the parent's.
        if (isNil() && m.kind != ValueKind::Object) {
            nextEnd();
            switch (m.kind) {
                case ValueKind::Decimal:
                case ValueKind::DateTime:
                    (void)o.setObject(i, nullptr);
                    break;
                case ValueKind::Variant:
                    o.setVariant(i, QVariant());
                    break;
                case ValueKind::XmlDocument:
                    o.setDocument(i, nullptr);
                    break;
                case ValueKind::String:
                case ValueKind::WideString:
                    o.setText(i, QString());
                    break;
                case ValueKind::Array:
                    // The nil array is emptied through the setter that fits the way it holds its
                    // items.
                    if (o.hasObjectItems(i)) (void)o.setItems(i, {});
                    else o.setValues(i, {});
                    break;
                // Integers, doubles, booleans, bytes and enumerations end here, as they have no
                // null to store.
                default:
                    fail(what + " may not be nil");
            }
            return;
        }
        switch (m.kind) {
            case ValueKind::String:
            case ValueKind::WideString:
                o.setText(i, text(what));
                break;
            case ValueKind::Int:
            case ValueKind::Long:
            case ValueKind::Short:
            case ValueKind::UnsignedByte:
                // The kind goes along so that the range is that of the member: 40000 fails for a
                // Short and passes for an Int.
                o.setInteger(i, integer(text(what), m.kind, what));
                break;
            case ValueKind::Double:
                o.setReal(i, real(text(what), what));
                break;
            case ValueKind::Boolean:
                o.setBoolean(i, boolean(text(what), what));
                break;
            case ValueKind::Bytes:
                o.setBytes(i, base64(text(what), what));
                break;
            case ValueKind::Enumeration: {
                const QString value = text(what).trimmed();
                // The name is checked against the enumeration before it is stored, so an unknown
                // one stops the reading with its position.
                if (m.type->enumIndex(value.toStdString()) < 0)
                    wrongValue(value, ("a value of " + m.type->identifier).c_str(), what);
                o.setEnumName(i, value);
                break;
            }
            case ValueKind::Variant:
                o.setVariant(i, variant(what));
                break;
            case ValueKind::XmlDocument:
                // Without the element itself: the member's tag is only a wrapper around the one
                // element of the document.
                o.setDocument(i, std::make_shared<XmlDocument>(copiedXml(false, what)));
                break;
            case ValueKind::Decimal:
            case ValueKind::DateTime:
                (void)o.setObject(i, valueObject(m.kind, text(what), what));
                break;
            // The object is made from the member's declared type; a type attribute in the message
            // is not looked at. The result is null for a nil element.
            case ValueKind::Object:
                (void)o.setObject(i, object(*m.type));
                break;
            case ValueKind::Array:
                array(o, i, what);
                break;
        }
    }

    QVariant itemValue(ValueKind kind, const QString& value, const std::string& what) const {
        switch (kind) {
            case ValueKind::Int:
            case ValueKind::Long:
            case ValueKind::Short:
            case ValueKind::UnsignedByte:
                return integer(value, kind, what);
            case ValueKind::Double:
                return real(value, what);
            case ValueKind::Boolean:
                return boolean(value, what);
            case ValueKind::Bytes:
                return base64(value, what);
            // Strings and the kinds not listed stay text, just as they were read.
            default:
                return value;
        }
    }

    void array(DataObject& o, std::size_t i, const std::string& what) {
        const MemberInfo& m = o.member(i);
        const QString itemName = q(itemNameOf(o, m, registry_));
        const QString itemNs = q(m.type->namespaceUri);
        // Asked of the member and not of the message, so an array without items still reaches the
        // right setter below.
        const bool objects = o.hasObjectItems(i);
        ObjectList items;
        QVariantList values;
        for (;;) {
            const auto token = next();
            if (token == QXmlStreamReader::EndElement) break;
            if (token == QXmlStreamReader::EndDocument) fail("the message ends inside " + what);
            if (token == QXmlStreamReader::Characters) {
                if (!r_.isWhitespace()) fail("text where only the items of " + what + " may stand");
                continue;
            }
            if (token != QXmlStreamReader::StartElement) continue;
            // Each item must carry the expected name and namespace; an array does not keep unknown
            // elements, even in lenient mode.
            if (r_.name() != itemName || r_.namespaceUri() != itemNs)
                fail("unknown element <" + r_.name().toString().toStdString() + "> among the items of " + what +
                     " (expected <" + itemName.toStdString() + ">)");
            // Only one of the two lists is filled, so the sum is the number of items so far. With
            // maxItems 2 the third start tag fails before its content is read.
            if (qsizetype(items.size() + std::size_t(values.size())) >= limits_.maxItems)
                fail(what + " has more than " + std::to_string(limits_.maxItems) + " items");
            // Read once, before the branches below move the parser past the start tag.
            const bool nil = isNil();
            if (objects) {
                if (nil) {
                    nextEnd();
                    items.push_back(nullptr);
                } else if (m.type->itemKind == ValueKind::Object) {
                    items.push_back(object(*m.type->itemType));
                } else {
                    items.push_back(valueObject(m.type->itemKind, text(what), what));
                }
            } else if (nil) {
                nextEnd();
                // The null keeps its place in the list, so the later items do not shift.
                values.push_back(QVariant());
            } else {
                values.push_back(itemValue(m.type->itemKind, text(what), what));
            }
        }
        // Stored only once the end tag is reached; an error on the way leaves the member
        // untouched.
        if (objects) (void)o.setItems(i, std::move(items));
        else o.setValues(i, values);
    }

    QXmlStreamReader r_;
    const RemotableRegistry& registry_;
    MessageLimits limits_;
    ReadMode mode_;
    int depth_ = 0;
};

}  // namespace

QByteArray writeElement(const DataObject& object, const QString& elementName, const QString& elementNamespace,
                        const RemotableRegistry& registry, const WriteOptions& options) {
    QByteArray out;
    // The writer is a temporary and is gone before the bytes are returned.
    Writer(out, registry, options).document(object, elementName, elementNamespace, false);
    return out;
}

std::unique_ptr<DataObject> readElement(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                        const MessageLimits& limits, ReadMode mode) {
    // The limits are copied into the reader, and an error leaves as an exception, so there is no
    // half-read object to clean up.
    return Reader(xml, registry, limits, mode).element(cls);
}

QByteArray writeEnvelope(const DataObject& body, const QString& elementName, const QString& elementNamespace,
                         const RemotableRegistry& registry, const WriteOptions& options) {
    QByteArray out;
    Writer(out, registry, options).document(body, elementName, elementNamespace, true);
    return out;
}

std::unique_ptr<DataObject> readEnvelope(const QByteArray& xml, const TypeInfo& cls, const RemotableRegistry& registry,
                                         const MessageLimits& limits, ReadMode mode) {
    return Reader(xml, registry, limits, mode).envelope(cls);
}

// Builds the description of a request from an operation's parameters, leaving out those that only
// return a value. An operation Add of a service Calc with an input a and an output r gives the
// identifier "Calc.Add", the XML name "Add" and the single member a. The members keep the
// parameters' order, which is the order in which they are written.
TypeInfo requestTypeOf(const InterfaceInfo& service, const OperationInfo& operation, const std::string& namespaceUri) {
    TypeInfo t;
    t.unit = service.unit;
    t.identifier = service.name + "." + operation.name;
    t.xmlName = operation.name;
    t.namespaceUri = namespaceUri;
    for (const ParamInfo& p : operation.params)
        if (p.mode != ParamMode::Out) t.members.push_back({p.name, p.kind, p.type, true});
    return t;
}

}  // namespace soap
