/*
 * Writes names, texts and namespaces as XML through a QXmlStreamWriter and refuses with a
 * MessageError what would not read back. The XmlOut methods check names with checkName and texts
 * with checkText before they write, so a refused value itself never reaches the output. Calls must
 * follow the nesting of the document: startElement, then its namespace declarations and
 * attributes, then content, then endElement. XmlTokenCopier drives the same methods from a
 * reader's tokens, keeping a stack of the prefixes bound by the elements it has open, and copyXml
 * feeds it a whole text.
 */
#include "platform/soap/xml_out.h"

namespace soap {

MessageError::~MessageError() = default;

namespace {

// Pads to four hexadecimal digits, so 0x1 is written as U+0001.
std::string codePoint(char32_t c) {
    return QStringLiteral("U+%1").arg(quint32(c), 4, 16, QChar('0')).toUpper().toStdString();
}

// Names as this module writes them: no character that would end or break a
// tag, no leading digit, dot or hyphen, at most one colon between two parts.
bool isWritableName(QStringView name, bool qualified) {
    if (name.isEmpty()) return false;
    int colons = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        // True at the start of either part, so the rule for leading characters also holds after
        // the colon: "a:b" passes, "a:1b" fails on the digit, and "a:" fails because nothing
        // follows the colon.
        const bool first = i == 0 || name[i - 1] == u':';
        if (c == u':') {
            if (!qualified || ++colons > 1 || first || i + 1 == name.size()) return false;
            continue;
        }
        // Only ASCII is held to this short list; a letter such as é lies above 0x80 and passes.
        if (c.unicode() < 0x80 && !c.isLetterOrNumber() && c != u'_' && c != u'-' && c != u'.') return false;
        if (c.isSpace() || (first && (c.isDigit() || c == u'-' || c == u'.'))) return false;
        if (c.isSurrogate() || c.unicode() == 0xFFFE || c.unicode() == 0xFFFF) return false;
    }
    return true;
}

void checkName(const QString& name, bool qualified) {
    if (!isWritableName(name, qualified))
        throw MessageError("\"" + name.left(60).toStdString() + "\" cannot be written as an XML name");
}

void checkText(QStringView text, const std::string& what) {
    const std::string why = uncarriableInXml(text);
    if (!why.empty()) throw MessageError(what + " holds " + why + ", which XML cannot carry");
}

}  // namespace

std::string uncarriableInXml(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        // Positions count UTF-16 units from 1, so a surrogate pair takes two: a pair followed by
        // U+0001 is reported at character 3.
        const std::string at = " at character " + std::to_string(i + 1);
        if (u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') return "the control character " + codePoint(u) + at;
        if (u == 0xFFFE || u == 0xFFFF) return "the non-character " + codePoint(u) + at;
        if (QChar::isHighSurrogate(u)) {
            if (i + 1 < text.size() && QChar::isLowSurrogate(text[i + 1].unicode())) {
                // Steps over the low half of the pair, which the next round would otherwise report
                // as unpaired.
                ++i;
                continue;
            }
            return "an unpaired surrogate " + codePoint(u) + at;
        }
        if (QChar::isLowSurrogate(u)) return "an unpaired surrogate " + codePoint(u) + at;
    }
    return {};
}

XmlOut::XmlOut(QByteArray* out) : w_(out) {}
XmlOut::XmlOut(QString* out) : w_(out) {}

void XmlOut::setIndent(int spaces) {
    // Zero or a negative number turns the formatting off.
    w_.setAutoFormatting(spaces > 0);
    w_.setAutoFormattingIndent(spaces);
}

void XmlOut::startDocument() { w_.writeStartDocument(); }

void XmlOut::endDocument() {
    w_.writeEndDocument();
    // The writer never resets its error state, so this one test also covers the writes made before
    // it.
    if (w_.hasError()) throw MessageError("the XML writer failed; the message was not written");
}

void XmlOut::startElement(const QString& qualifiedName) {
    checkName(qualifiedName, true);
    w_.writeStartElement(qualifiedName);
}

// Valid only while the start tag is still open, before any content. An empty prefix with an empty
// name is let through: it writes xmlns="", which takes the default namespace away from the element
// and its descendants.
void XmlOut::declareNamespace(const QString& prefix, const QString& namespaceUri) {
    if (!prefix.isEmpty()) checkName(prefix, false);
    if (!prefix.isEmpty() && namespaceUri.isEmpty())
        throw MessageError("the namespace prefix " + prefix.toStdString() + " cannot be bound to an empty name");
    checkText(namespaceUri, "the namespace name \"" + namespaceUri.left(60).toStdString() + "\"");
    // As an attribute, so that the name is escaped.
    w_.writeAttribute(prefix.isEmpty() ? QStringLiteral("xmlns") : QStringLiteral("xmlns:") + prefix, namespaceUri);
}

void XmlOut::attribute(const QString& qualifiedName, const QString& value, const std::string& what) {
    checkName(qualifiedName, true);
    checkText(value, what);
    w_.writeAttribute(qualifiedName, value);
}

void XmlOut::characters(const QString& text, const std::string& what) {
    checkText(text, what);
    qsizetype from = 0;
    // Writes the text in pieces around each carriage return. For "a\rb" it writes "a", then &#13;,
    // sets from to 2 and leaves "b" for the last write; for "a\r" from reaches the size and
    // nothing more is written.
    for (qsizetype at; (at = text.indexOf(u'\r', from)) >= 0; from = at + 1) {
        if (at > from) w_.writeCharacters(text.mid(from, at - from));
        w_.writeEntityReference(QStringLiteral("#13"));
    }
    // Also when empty: the element then has an end tag of its own.
    if (from < text.size() || from == 0) w_.writeCharacters(text.mid(from));
}

void XmlOut::textElement(const QString& qualifiedName, const QString& text, const std::string& what) {
    startElement(qualifiedName);
    characters(text, what);
    endElement();
}

void XmlOut::comment(const QString& text) {
    checkText(text, "a comment");
    // XML allows no "--" inside a comment, and a final "-" would run into the closing "-->".
    if (text.contains(QStringLiteral("--")) || text.endsWith(u'-'))
        throw MessageError("a comment cannot hold \"--\" or end with \"-\"");
    w_.writeComment(text);
}

void XmlOut::processingInstruction(const QString& target, const QString& data) {
    checkName(target, false);
    checkText(data, "a processing instruction");
    // The first "?>" ends the instruction, so the rest of the data would be read as document
    // content.
    if (data.contains(QStringLiteral("?>"))) throw MessageError("a processing instruction cannot hold \"?>\"");
    w_.writeProcessingInstruction(target, data);
}

void XmlOut::endElement() { w_.writeEndElement(); }

// Searches from the innermost element outwards, so that an inner binding hides an outer one for
// the same prefix. An unknown prefix gives a null string, which compares equal to an empty
// namespace.
QString XmlTokenCopier::boundTo(const QString& prefix) const {
    for (auto scope = scopes_.rbegin(); scope != scopes_.rend(); ++scope)
        for (const auto& [p, uri] : *scope)
            if (p == prefix) return uri;
    return {};
}

void XmlTokenCopier::copy(const QXmlStreamReader& from, XmlOut& to) {
    switch (from.tokenType()) {
        case QXmlStreamReader::StartElement:
            break;
        case QXmlStreamReader::EndElement:
            // Drops the scope pushed by the matching start, so that its bindings end with the
            // element.
            if (!scopes_.empty()) scopes_.pop_back();
            to.endElement();
            return;
        case QXmlStreamReader::Characters:
            // CDATA sections arrive as this token too and leave as ordinary escaped text.
            to.characters(from.text().toString(), "a copied text");
            return;
        case QXmlStreamReader::Comment:
            to.comment(from.text().toString());
            return;
        case QXmlStreamReader::ProcessingInstruction:
            to.processingInstruction(from.processingInstructionTarget().toString(),
                                     from.processingInstructionData().toString());
            return;
        case QXmlStreamReader::DTD:
            throw MessageError("a document type declaration cannot be copied");
        case QXmlStreamReader::EntityReference:
            throw MessageError("the entity reference &" + from.name().toString().toStdString() + "; cannot be copied");
        default:
            return;  // start and end of the document, nothing, an error
    }
    to.startElement(from.qualifiedName().toString());
    // Pushed before anything is declared, so that boundTo already sees this element's own
    // bindings: a prefix shared by the element and two of its attributes is declared once.
    auto& scope = scopes_.emplace_back();
    const auto declare = [&](const QString& prefix, const QString& uri) {
        // A binding already in force is not repeated, even where the source repeats it on a nested
        // element.
        if (boundTo(prefix) == uri) return;
        scope.emplace_back(prefix, uri);
        to.declareNamespace(prefix, uri);
    };
    for (const QXmlStreamNamespaceDeclaration& d : from.namespaceDeclarations())
        declare(d.prefix().toString(), d.namespaceUri().toString());
    declare(from.prefix().toString(), from.namespaceUri().toString());
    for (const QXmlStreamAttribute& a : from.attributes())
        if (!a.prefix().isEmpty()) declare(a.prefix().toString(), a.namespaceUri().toString());
    // Attributes come last, after every prefix they use has been declared. Those the reader filled
    // in from a DTD default are left out.
    for (const QXmlStreamAttribute& a : from.attributes())
        if (!a.isDefault()) to.attribute(a.qualifiedName().toString(), a.value().toString(), "a copied attribute");
}

// Writes as it reads, so when it throws, the part copied before the error is already in the
// target.
void copyXml(const QString& xml, XmlOut& to, const std::string& what) {
    QXmlStreamReader r(xml);
    XmlTokenCopier copier;
    while (!r.atEnd()) {
        r.readNext();
        if (r.hasError()) break;
        // Tested ahead of the copier, which would refuse it too but without naming the source.
        if (r.tokenType() == QXmlStreamReader::DTD) throw MessageError(what + " carries a document type declaration");
        copier.copy(r, to);
    }
    if (r.hasError()) throw MessageError(what + " is not well-formed XML: " + r.errorString().toStdString());
}

}  // namespace soap
