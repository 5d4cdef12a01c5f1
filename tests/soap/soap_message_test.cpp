// SOAP 1.1 document/literal messages: round trips and hostile input.
#include "platform/soap/soap_message.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {
const std::string kNs = "urn:teste:nota";
const std::string kPessoaNs = "urn:teste:pessoas";
const std::string kArraysNs = "urn:teste:arrays";

// A note with members of every kind, a person, a self-nesting node.
struct Contracts {
    TypeInfo pessoa, arrayOfPessoa, arrayOfstring, tipo, nota, node;
    RemotableRegistry registry;
    Contracts() {
        pessoa.unit = nota.unit = node.unit = "WSTeste";
        pessoa.identifier = "Pessoa2";
        pessoa.xmlName = "Pessoa";
        pessoa.namespaceUri = kPessoaNs;
        pessoa.members = {{"Nome", ValueKind::String, nullptr, true}, {"Idade", ValueKind::Short, nullptr, true}};
        arrayOfPessoa.identifier = arrayOfPessoa.xmlName = "ArrayOfPessoa";
        arrayOfPessoa.category = TypeCategory::Array;
        arrayOfPessoa.namespaceUri = kPessoaNs;
        arrayOfPessoa.itemKind = ValueKind::Object;
        arrayOfPessoa.itemType = &pessoa;
        arrayOfPessoa.itemName = "Pessoa";
        arrayOfstring.identifier = arrayOfstring.xmlName = "ArrayOfstring";
        arrayOfstring.category = TypeCategory::Array;
        arrayOfstring.namespaceUri = kArraysNs;
        arrayOfstring.itemKind = ValueKind::String;
        arrayOfstring.itemName = "string";
        tipo.identifier = tipo.xmlName = "Tipo";
        tipo.category = TypeCategory::Enumeration;
        tipo.enumValues = {"Entrada", "Saida"};
        tipo.enumValueCount = 2;
        nota.identifier = nota.xmlName = "Nota";
        nota.namespaceUri = kNs;
        nota.members = {{"Chave", ValueKind::String, nullptr, true},      {"Data", ValueKind::DateTime, nullptr, true},
                        {"Emitente", ValueKind::Object, &pessoa, true},   {"Destinatario", ValueKind::Object, &pessoa, true},
                        {"Numero", ValueKind::Int, nullptr, true},        {"Peso", ValueKind::Decimal, nullptr, true},
                        {"Ativo", ValueKind::Boolean, nullptr, true},     {"Pessoas", ValueKind::Array, &arrayOfPessoa, true},
                        {"Chaves", ValueKind::Array, &arrayOfstring, true}, {"Tipo", ValueKind::Enumeration, &tipo, true},
                        {"Fator", ValueKind::Double, nullptr, true},      {"Valor", ValueKind::Long, nullptr, false},
                        {"Extra", ValueKind::Variant, nullptr, true},     {"Esquema", ValueKind::XmlDocument, nullptr, true},
                        {"Corpo", ValueKind::Bytes, nullptr, true}};
        node.identifier = node.xmlName = "No";
        node.namespaceUri = kNs;
        node.members = {{"Filho", ValueKind::Object, &node, true}};
        registry.RegisterXSClass(nota, kNs, "Nota");
        registry.RegisterExternalPropName(nota, "Pessoas", "[ArrayItemName=\"Gente\"]");
    }
};

const Contracts& contracts() {
    static const Contracts c;
    return c;
}

std::size_t at(const DataObject& o, const char* name) { return o.indexOrThrow(name); }

std::unique_ptr<DataObject> pessoa(const QString& nome) {
    auto p = std::make_unique<DataObject>(contracts().pessoa);
    p->setText(at(*p, "Nome"), nome);
    return p;
}

std::unique_ptr<DataObject> readBack(const QByteArray& xml, const MessageLimits& limits = {}) {
    return readElement(xml, contracts().nota, contracts().registry, limits);
}

std::string messageOf(const QByteArray& xml, const MessageLimits& limits = {}) {
    try {
        readBack(xml, limits);
    } catch (const MessageError& e) {
        return e.what();
    }
    return "(accepted)";
}

QByteArray notaXml(const char* inner) {
    return QByteArray("<Nota xmlns=\"urn:teste:nota\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">") +
           inner + "</Nota>";
}
}  // namespace

TEST(SoapMessage, RoundTripsEveryKindOfMember) {
    DataObject nota(contracts().nota);
    nota.setText(at(nota, "Chave"), QStringLiteral("3519 <&> ção"));
    auto data = std::make_unique<TXSDateTime>();
    data->XSToNative("2024-03-01T08:30:00-03:00");
    (void)nota.setObject(at(nota, "Data"), std::move(data));
    (void)nota.setObject(at(nota, "Emitente"), pessoa("Frigorífico"));
    nota.setInteger(at(nota, "Numero"), -2147483647 - 1);
    (void)nota.setObject(at(nota, "Peso"), std::make_unique<TXSDecimal>("123456789012345678.000123"));
    nota.setBoolean(at(nota, "Ativo"), false);
    ObjectList pessoas;
    pessoas.push_back(pessoa("A"));
    pessoas.push_back(nullptr);
    pessoas.push_back(pessoa(""));
    (void)nota.setItems(at(nota, "Pessoas"), std::move(pessoas));
    nota.setValues(at(nota, "Chaves"), {QString("x"), QString(""), QString("z")});
    nota.setEnumName(at(nota, "Tipo"), "Saida");
    nota.setReal(at(nota, "Fator"), 0.1);
    nota.setInteger(at(nota, "Valor"), 9007199254740993LL);
    nota.setVariant(at(nota, "Extra"), 42);
    nota.setDocument(at(nota, "Esquema"), std::make_shared<XmlDocument>(XmlDocument{"<schema><el a=\"1\"/></schema>"}));
    nota.setBytes(at(nota, "Corpo"), QByteArray("\x00\x01\xff", 3));

    const QByteArray xml = writeElement(nota, "Nota", QString::fromStdString(kNs), contracts().registry);
    EXPECT_TRUE(xml.contains("Gente")) << xml.constData();  // the registered item name
    EXPECT_FALSE(xml.contains("Destinatario")) << "an unassigned optional member is left out";

    const auto back = readBack(xml);
    ASSERT_TRUE(back);
    for (std::size_t i = 0; i < nota.memberCount(); ++i)
        EXPECT_EQ(back->isStored(i), nota.isStored(i)) << nota.member(i).name;
    EXPECT_EQ(back->text(at(*back, "Chave")), nota.text(at(nota, "Chave")));
    EXPECT_EQ(back->objectAs<TXSDateTime>(at(*back, "Data"))->NativeToXS().toStdString(), "2024-03-01T08:30:00-03:00");
    EXPECT_EQ(back->objectAs<DataObject>(at(*back, "Emitente"))->text(0), "Frigorífico");
    EXPECT_FALSE(back->objectAs<DataObject>(at(*back, "Emitente"))->isStored(1));
    EXPECT_EQ(back->objectAs<DataObject>(at(*back, "Destinatario")), nullptr);
    EXPECT_EQ(back->integer(at(*back, "Numero")), -2147483647 - 1);
    EXPECT_EQ(back->objectAs<TXSDecimal>(at(*back, "Peso"))->DecimalString(), "123456789012345678.000123");
    EXPECT_FALSE(back->boolean(at(*back, "Ativo")));
    const ObjectList& items = back->items(at(*back, "Pessoas"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(static_cast<DataObject*>(items[0].get())->text(0), "A");
    EXPECT_EQ(items[1], nullptr);
    EXPECT_TRUE(static_cast<DataObject*>(items[2].get())->isStored(0));
    EXPECT_EQ(back->values(at(*back, "Chaves")), (QVariantList{QString("x"), QString(""), QString("z")}));
    EXPECT_EQ(back->enumName(at(*back, "Tipo")), "Saida");
    EXPECT_DOUBLE_EQ(back->real(at(*back, "Fator")), 0.1);
    EXPECT_EQ(back->integer(at(*back, "Valor")), 9007199254740993LL);
    EXPECT_EQ(back->variant(at(*back, "Extra")).toLongLong(), 42);
    EXPECT_TRUE(back->document(at(*back, "Esquema"))->xml.contains("<el a=\"1\"/>")) << back->document(at(*back, "Esquema"))->xml.toStdString();
    EXPECT_EQ(back->bytes(at(*back, "Corpo")), QByteArray("\x00\x01\xff", 3));
}

TEST(SoapMessage, AssignedEmptyMembersArePresentAndNullObjectsNil) {
    DataObject nota(contracts().nota);
    nota.setText(at(nota, "Chave"), "");
    (void)nota.setObject(at(nota, "Emitente"), nullptr);
    (void)nota.setItems(at(nota, "Pessoas"), {});
    const QByteArray xml = writeElement(nota, "Nota", QString::fromStdString(kNs), contracts().registry);
    EXPECT_TRUE(xml.contains("<t:Chave></t:Chave>") || xml.contains("<t:Chave/>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<t:Emitente i:nil=\"true\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("<t:Pessoas")) << xml.constData();
    EXPECT_TRUE(xml.contains("<t:Valor>0</t:Valor>")) << "a required member is always written";
    EXPECT_FALSE(xml.contains("Numero")) << xml.constData();
    const auto back = readBack(xml);
    EXPECT_TRUE(back->isStored(at(*back, "Chave")));
    EXPECT_TRUE(back->isStored(at(*back, "Emitente")));
    EXPECT_TRUE(back->isStored(at(*back, "Pessoas")));
    EXPECT_FALSE(back->isStored(at(*back, "Numero")));
}

TEST(SoapMessage, EnvelopeCarriesTheBodyAndFaultsBecomeErrors) {
    DataObject nota(contracts().nota);
    nota.setInteger(at(nota, "Numero"), 7);
    const QByteArray xml = writeEnvelope(nota, "Nota", QString::fromStdString(kNs), contracts().registry);
    EXPECT_TRUE(xml.contains("http://schemas.xmlsoap.org/soap/envelope/"));
    EXPECT_EQ(readEnvelope(xml, contracts().nota, contracts().registry)->integer(at(nota, "Numero")), 7);

    const QByteArray withHeader =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header><a><b/></a></s:Header>"
        "<s:Body><Nota xmlns=\"urn:teste:nota\"><Numero>8</Numero></Nota></s:Body></s:Envelope>";
    EXPECT_EQ(readEnvelope(withHeader, contracts().nota, contracts().registry)->integer(at(nota, "Numero")), 8);

    const QByteArray fault =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
        "<faultcode>s:Client</faultcode><faultstring>Protocolo inexistente</faultstring></s:Fault></s:Body></s:Envelope>";
    try {
        readEnvelope(fault, contracts().nota, contracts().registry);
        FAIL() << "a fault was accepted";
    } catch (const MessageError& e) {
        EXPECT_NE(std::string(e.what()).find("Protocolo inexistente"), std::string::npos) << e.what();
    }
}

TEST(SoapMessage, RefusesMalformedAndHostileMessagesWithAClearError) {
    std::string deep;
    for (int i = 0; i < 200; ++i) deep += "<Filho>";
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE Nota [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Nota xmlns=\"urn:teste:nota\"><Chave>&c;</Chave></Nota>";
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE Nota [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<Nota xmlns=\"urn:teste:nota\"><Chave>&x;</Chave></Nota>";
    const struct {
        QByteArray xml;
        const char* expected;
    } cases[] = {
        {laughs, "document type declaration"},
        {external, "document type declaration"},
        {notaXml("<Chave>&undeclared;</Chave>"), "not well-formed"},
        {notaXml("<Inexistente>1</Inexistente>"), "unknown element <Inexistente> in Nota"},
        {notaXml("<Numero>abc</Numero>"), "\"abc\" is not int (member Numero of Nota)"},
        {notaXml("<Numero>2147483648</Numero>"), "is not int"},
        {notaXml("<Ativo>sim</Ativo>"), "is not a boolean"},
        {notaXml("<Peso>1,5</Peso>"), "is not a decimal"},
        {notaXml("<Data>01/03/2024</Data>"), "is not a date and time"},
        {notaXml("<Tipo>Devolucao</Tipo>"), "is not a value of Tipo"},
        {notaXml("<Corpo>!!!</Corpo>"), "is not base64 data"},
        {notaXml("<Numero>1</Numero><Numero>2</Numero>"), "appears twice"},
        {notaXml("<Chave><b>x</b></Chave>"), "element <b> inside the value of member Chave"},
        {notaXml("solto"), "text where only the members of Nota may stand"},
        {notaXml("<Pessoas><Pessoa/></Pessoas>"), "unknown element <Pessoa> among the items"},
        {notaXml("<Emitente><Nome xmlns=\"urn:outro\">x</Nome></Emitente>"), "expected \"urn:teste:pessoas\""},
        {notaXml("<Numero>1</Numero"), "not well-formed"},
        {"<Nota xmlns=\"urn:teste:nota\"><Chave>x</Chave>", "not well-formed"},
        {"", "not well-formed"},
        {notaXml("") + "<Nota/>", "not well-formed"},
        {notaXml(("<Esquema>" + deep + "</Esquema>").c_str()), "deeper than 64 levels"},
    };
    for (const auto& c : cases) {
        const std::string message = messageOf(c.xml);
        EXPECT_NE(message.find(c.expected), std::string::npos) << "got: " << message << "\nfor: " << c.xml.constData();
        EXPECT_NE(message.find("line "), std::string::npos) << message;
    }
}

TEST(SoapMessage, BoundsNestingTextAndSize) {
    std::string nested;
    for (int i = 0; i < 100; ++i) nested += "<Filho>";
    for (int i = 0; i < 100; ++i) nested += "</Filho>";
    const QByteArray deepNodes = ("<No xmlns=\"urn:teste:nota\">" + nested + "</No>").c_str();
    try {
        readElement(deepNodes, contracts().node, contracts().registry);
        FAIL() << "100 nested levels were accepted";
    } catch (const MessageError& e) {
        EXPECT_NE(std::string(e.what()).find("deeper than 64"), std::string::npos) << e.what();
    }
    MessageLimits small;
    small.maxTextLength = 1000;
    EXPECT_NE(messageOf(notaXml(("<Chave>" + std::string(5000, 'x') + "</Chave>").c_str()), small)
                  .find("longer than 1000 characters"),
              std::string::npos);
    EXPECT_EQ(messageOf(notaXml(("<Chave>" + std::string(1000, 'x') + "</Chave>").c_str()), small), "(accepted)");
    small.maxMessageBytes = 100;
    EXPECT_NE(messageOf(notaXml(("<Chave>" + std::string(200, 'x') + "</Chave>").c_str()), small).find("more than the 100"),
              std::string::npos);
}

TEST(SoapMessage, RefusesToWriteWhatXmlCannotCarry) {
    DataObject nota(contracts().nota);
    nota.setText(at(nota, "Chave"), QString("a") + QChar(0x01));
    EXPECT_THROW(writeElement(nota, "Nota", QString::fromStdString(kNs), contracts().registry), MessageError);
}

TEST(SoapMessage, RequestTypeHoldsTheInputParameters) {
    InterfaceInfo service{"WSTeste", "IServico", {}};
    OperationInfo op;
    op.name = "Consultar";
    op.params = {{"a", ValueKind::String, nullptr, ParamMode::In, false},
                 {"b", ValueKind::Int, nullptr, ParamMode::InOut, false},
                 {"c", ValueKind::Int, nullptr, ParamMode::Out, false}};
    const TypeInfo request = requestTypeOf(service, op, "urn:servico");
    ASSERT_EQ(request.members.size(), 2u);
    EXPECT_EQ(request.xmlName, "Consultar");
    DataObject call(request);
    call.setText(0, "x");
    EXPECT_FALSE(writeEnvelope(call, "Consultar", "urn:servico", contracts().registry).contains("<t:b>"));
    call.setInteger(1, 0);
    const QByteArray xml = writeEnvelope(call, "Consultar", "urn:servico", contracts().registry);
    EXPECT_TRUE(xml.contains("xmlns:t=\"urn:servico\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("<s:Body><t:Consultar xmlns:t=\"urn:servico\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("<t:a>x</t:a><t:b>0</t:b>")) << xml.constData();
}
