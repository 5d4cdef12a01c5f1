// The requests of the RPC/encoded and plain-HTTP bindings.
#include "platform/soap/http_form.h"
#include "platform/soap/rpc_message.h"
#include "platform/soap/soap_message.h"

#include <gtest/gtest.h>
#include <QUrlQuery>
#include <QXmlStreamReader>
#include <cctype>

using namespace soap;

namespace {
// Sends one seven-member call through two encoders: the RPC envelope, parsed back with
// QXmlStreamReader, and the URL form, decoded with QUrlQuery. Both tests build their own copy of
// this fixture and set members by position, so the order of the member list matters to both.
// Members left unassigned must not appear in the output, and an object-valued argument must make
// either encoder throw MessageError.
struct Request {
    TypeInfo tipo, pessoa, call;
    Request() {
        tipo.identifier = tipo.xmlName = "Tipo";
        tipo.namespaceUri = "urn:tipos";
        tipo.category = TypeCategory::Enumeration;
        tipo.enumValues = {"Entrada", "Saida"};
        tipo.enumValueCount = 2;
        pessoa.identifier = pessoa.xmlName = "Pessoa";
        call.identifier = call.xmlName = "ConsultaCep";
        call.namespaceUri = "urn:U_KXW-IKXWCep";
        // Two entries hold the addresses of tipo and pessoa in this same object, so a copied
        // Request would still point into the one it was copied from.
        call.members = {
            {"pHashAut", ValueKind::WideString, nullptr, true}, {"limit", ValueKind::Int, nullptr, true},
            {"OwnerData", ValueKind::Variant, nullptr, true},   {"Peso", ValueKind::Decimal, nullptr, true},
            {"Tipo", ValueKind::Enumeration, &tipo, true},      {"Ausente", ValueKind::String, nullptr, true},
            {"Quem", ValueKind::Object, &pessoa, true}};
    }
};

// Mixes form delimiters, XML markup, a CR LF pair that an XML parser would normalise if written
// raw, and an emoji that takes two UTF-16 units. A missed escape in either encoder therefore
// changes the text read back.
const QString kHostile = QStringLiteral("a&b=c d+e%f/?#ç😀\r\n<x>\"'");
}  // namespace

TEST(RpcRequest, EachArgumentIsAnUnqualifiedAccessorThatStatesItsType) {
    const Request r;
    DataObject call(r.call);
    call.setText(0, kHostile);
    call.setInteger(1, -5);
    call.setVariant(2, QVariant());
    (void)call.setObject(3, std::make_unique<TXSDecimal>("12.50"));
    call.setEnumName(4, "Saida");
    const QByteArray xml = writeRpcEnvelope(call, "ConsultaCep", "urn:U_KXW-IKXWCep");

    QXmlStreamReader reader(xml);
    std::vector<std::string> seen;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        const QString name = reader.name().toString();
        if (name == "Body") {
            EXPECT_EQ(reader.attributes().value(kEnvelopeNamespace, "encodingStyle"),
                      QLatin1String(kEncodingNamespace));
            continue;
        }
        if (name == "ConsultaCep") {
            EXPECT_EQ(reader.namespaceUri(), QLatin1String("urn:U_KXW-IKXWCep"));
            continue;
        }
        if (reader.namespaceUri() == QLatin1String(kEnvelopeNamespace)) continue;
        EXPECT_TRUE(reader.namespaceUri().isEmpty()) << name.toStdString();
        const QString type = reader.attributes().value(kSchemaInstanceNamespace, "type").toString();
        const QString nil = reader.attributes().value(kSchemaInstanceNamespace, "nil").toString();
        // An enumeration is typed in its own namespace, declared on the accessor.
        QString typeNamespace;
        // Only declarations on the accessor itself are searched; a prefix declared on an ancestor
        // would leave typeNamespace empty and fail the Tipo check.
        for (const auto& d : reader.namespaceDeclarations())
            if (d.prefix() == type.section(':', 0, 0)) typeNamespace = d.namespaceUri().toString();
        // This moves the reader to the end tag, so the attributes and namespace declarations have
        // to be taken before it.
        const QString text = reader.readElementText();
        seen.push_back(name.toStdString() + " " + type.section(':', 1).toStdString() + (nil == "true" ? " nil" : "") +
                       " " + text.toStdString());
        if (name == "Tipo") EXPECT_EQ(typeNamespace, "urn:tipos");
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    // The empty variant gives two spaces because it carries nil but no type. 12.50 arrives as
    // 12.5, and the unassigned Ausente and Quem give no entry.
    EXPECT_EQ(seen, (std::vector<std::string>{"pHashAut string " + kHostile.toStdString(), "limit int -5",
                                              "OwnerData  nil ", "Peso decimal 12.5", "Tipo Tipo Saida"}));

    (void)call.setObject(6, std::make_unique<DataObject>(r.pessoa));
    try {
        writeRpcEnvelope(call, "ConsultaCep", "urn:U_KXW-IKXWCep");
        ADD_FAILURE() << "an object was written as an RPC argument";
    } catch (const MessageError& e) {
        EXPECT_EQ(std::string(e.what()),
                  "argument Quem of ConsultaCep holds complex; an RPC/encoded request carries values only");
    }
}

TEST(HttpForm, ArgumentsTravelPercentEncodedAndComeBackWhole) {
    const Request r;
    DataObject call(r.call);
    call.setText(0, kHostile);
    call.setInteger(1, 7);
    // A null string still counts as an assignment, so Ausente becomes the third pair, with an
    // empty value.
    call.setText(5, QString());
    const QByteArray encoded = formEncoded(formParametersOf(call));
    // The permitted set has no plus sign, so a space must travel as a percent escape. The cast
    // matters because isalnum is undefined for negative char values.
    for (const char c : encoded)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || QByteArray("-._~%=&").contains(c))
            << encoded.constData();
    const auto items = QUrlQuery(QString::fromLatin1(encoded)).queryItems(QUrl::FullyDecoded);
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0], (std::pair<QString, QString>{"pHashAut", kHostile}));
    EXPECT_EQ(items[1], (std::pair<QString, QString>{"limit", "7"}));
    EXPECT_EQ(items[2], (std::pair<QString, QString>{"Ausente", ""}));

    // A high surrogate without its partner has no UTF-8 form to percent-encode.
    call.setText(0, QStringLiteral("x") + QChar(0xD800));
    EXPECT_THROW(formParametersOf(call), MessageError);
    // Valid text goes back in first, so the next exception can only come from the object in Quem.
    call.setText(0, "x");
    (void)call.setObject(6, std::make_unique<DataObject>(r.pessoa));
    EXPECT_THROW(formParametersOf(call), MessageError);
}
