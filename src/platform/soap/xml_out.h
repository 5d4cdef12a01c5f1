#pragma once
#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

// Writing XML that is always well-formed, over QXmlStreamWriter.
//
// QXmlStreamWriter writes namespace declarations verbatim and passes on any
// character it is given; XmlOut closes those gaps, so a document it finishes
// is well-formed or an error says what could not be written:
// - every text, attribute value and namespace name is refused when it holds
//   what XML 1.0 cannot carry (control characters other than tab, line feed
//   and carriage return, U+FFFE, U+FFFF, an unpaired surrogate);
// - namespace declarations are escaped like any attribute value (a "&" or a
//   '"' in a namespace name travels as &amp; and &quot;);
// - a carriage return in text travels as a character reference, since a
//   reader turns a literal one into a line feed;
// - names are checked, and the writer's own error state is asked at the end.
// Elements are written by their qualified names; the caller declares the
// prefixes it uses.
namespace soap {

class MessageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~MessageError() override;
};

// Why XML cannot carry the text ("the control character U+0001 at
// character 3"), or empty when it can.
std::string uncarriableInXml(QStringView text);

class XmlOut {
public:
    explicit XmlOut(QByteArray* out);
    explicit XmlOut(QString* out);
    XmlOut(const XmlOut&) = delete;
    XmlOut& operator=(const XmlOut&) = delete;

    void setIndent(int spaces);  // one element a line, indented

    void startDocument();
    // Throws MessageError when the underlying writer failed.
    void endDocument();

    // `what` names the value in an error ("member Chave of NotaFiscal3").
    void startElement(const QString& qualifiedName);
    void declareNamespace(const QString& prefix, const QString& namespaceUri);  // an empty prefix: the default one
    void attribute(const QString& qualifiedName, const QString& value, const std::string& what);
    void characters(const QString& text, const std::string& what);
    void textElement(const QString& qualifiedName, const QString& text, const std::string& what);
    void comment(const QString& text);
    void processingInstruction(const QString& target, const QString& data);
    void endElement();

private:
    QXmlStreamWriter w_;
};

// Copies a reader's tokens to a writer, keeping the prefixes the reader saw
// (QXmlStreamWriter::writeCurrentToken would invent its own). A prefix bound
// outside the copied part is declared where the copy first needs it. The
// start and end of the document are not copied; a document type declaration
// or an unresolved entity is refused with a MessageError.
class XmlTokenCopier {
public:
    void copy(const QXmlStreamReader& from, XmlOut& to);

private:
    QString boundTo(const QString& prefix) const;
    std::vector<std::vector<std::pair<QString, QString>>> scopes_;  // prefix, namespace
};

// Copies a whole XML text (one element, with what surrounds it) into a
// writer. Throws MessageError naming `what` when the text is not well-formed.
void copyXml(const QString& xml, XmlOut& to, const std::string& what);

}  // namespace soap
