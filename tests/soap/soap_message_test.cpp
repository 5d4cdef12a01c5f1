// SOAP 1.1 document/literal messages: round trips and hostile input.
#include "platform/soap/soap_message.h"

#include <gtest/gtest.h>

using namespace soap;

namespace {
// Writes data-contract objects as SOAP 1.1 XML and reads them back, testing both what must survive
// the trip and what must be refused with a MessageError. contracts() supplies shared types and a
// registry, readBack parses against the Nota type, and messageOf turns a refusal into text that
// can be searched. Writing refuses characters XML cannot carry; reading refuses bad structure, bad
// values and messages beyond the limits. The last test uses a class whose member list is marked
// incomplete, where a lenient reading keeps the elements it does not know.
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
        // Valor is the only required member, so it is written even when nothing was assigned to
        // it.
        nota.members = {
            {"Chave", ValueKind::String, nullptr, true},        {"Data", ValueKind::DateTime, nullptr, true},
            {"Emitente", ValueKind::Object, &pessoa, true},     {"Destinatario", ValueKind::Object, &pessoa, true},
            {"Numero", ValueKind::Int, nullptr, true},          {"Peso", ValueKind::Decimal, nullptr, true},
            {"Ativo", ValueKind::Boolean, nullptr, true},       {"Pessoas", ValueKind::Array, &arrayOfPessoa, true},
            {"Chaves", ValueKind::Array, &arrayOfstring, true}, {"Tipo", ValueKind::Enumeration, &tipo, true},
            {"Fator", ValueKind::Double, nullptr, true},        {"Valor", ValueKind::Long, nullptr, false},
            {"Extra", ValueKind::Variant, nullptr, true},       {"Esquema", ValueKind::XmlDocument, nullptr, true},
            {"Corpo", ValueKind::Bytes, nullptr, true}};
        node.identifier = node.xmlName = "No";
        node.namespaceUri = kNs;
        // The type points at itself and so describes nesting without end; only the depth limit of
        // the reader can stop such a message.
        node.members = {{"Filho", ValueKind::Object, &node, true}};
        registry.RegisterXSClass(nota, kNs, "Nota");
        // This name takes precedence over the itemName of arrayOfPessoa for this one member: its
        // items are written as Gente, and an element called Pessoa is refused among them.
        registry.RegisterExternalPropName(nota, "Pessoas", "[ArrayItemName=\"Gente\"]");
    }
};

// Built on first use and then shared, so nothing may alter it. A test that needs another namespace
// copies nota and changes the copy; the member types of that copy still point into this instance.
const Contracts& contracts() {
    static const Contracts c;
    return c;
}

std::size_t at(const DataObject& o, const char* name) { return o.indexOrThrow(name); }

// Idade is left unassigned, which lets a test check that an absent member of a nested object stays
// absent.
std::unique_ptr<DataObject> pessoa(const QString& nome) {
    auto p = std::make_unique<DataObject>(contracts().pessoa);
    p->setText(at(*p, "Nome"), nome);
    return p;
}

std::unique_ptr<DataObject> readBack(const QByteArray& xml, const MessageLimits& limits = {}) {
    return readElement(xml, contracts().nota, contracts().registry, limits);
}

// Returns the refusal text, or a marker when the message was read. A search for an error text
// fails on the marker, and a comparison with it proves acceptance. Exceptions other than
// MessageError pass through.
std::string messageOf(const QByteArray& xml, const MessageLimits& limits = {}) {
    try {
        readBack(xml, limits);
    } catch (const MessageError& e) {
        return e.what();
    }
    return "(accepted)";
}

// The inner text is pasted in unescaped, so a case can break the markup on purpose. Unprefixed
// elements inside fall into the namespace of Nota unless they declare their own.
QByteArray notaXml(const char* inner) {
    return QByteArray("<Nota xmlns=\"urn:teste:nota\" xmlns:i=\"http://www.w3.org/2001/XMLSchema-instance\">") + inner +
           "</Nota>";
}
}  // namespace

TEST(SoapMessage, RoundTripsEveryKindOfMember) {
    DataObject nota(contracts().nota);
    nota.setText(at(nota, "Chave"), QStringLiteral("3519 <&> ção"));
    auto data = std::make_unique<TXSDateTime>();
    data->XSToNative("2024-03-01T08:30:00-03:00");
    (void)nota.setObject(at(nota, "Data"), std::move(data));
    (void)nota.setObject(at(nota, "Emitente"), pessoa("Frigorífico"));
    // The smallest 32-bit value is spelt as a subtraction because 2147483648 on its own does not
    // fit an int.
    nota.setInteger(at(nota, "Numero"), -2147483647 - 1);
    (void)nota.setObject(at(nota, "Peso"), std::make_unique<TXSDecimal>("123456789012345678.000123"));
    nota.setBoolean(at(nota, "Ativo"), false);
    // The list covers three different states: a filled object, a null entry and an object whose
    // name is assigned but empty. Each must come back at its own position.
    ObjectList pessoas;
    pessoas.push_back(pessoa("A"));
    pessoas.push_back(nullptr);
    pessoas.push_back(pessoa(""));
    (void)nota.setItems(at(nota, "Pessoas"), std::move(pessoas));
    nota.setValues(at(nota, "Chaves"), {QString("x"), QString(""), QString("z")});
    nota.setEnumName(at(nota, "Tipo"), "Saida");
    nota.setReal(at(nota, "Fator"), 0.1);
    // This is 2 to the 53rd power plus 1, which a double cannot represent; a detour through
    // floating point would return a different number.
    nota.setInteger(at(nota, "Valor"), 9007199254740993LL);
    nota.setVariant(at(nota, "Extra"), 42);
    nota.setDocument(at(nota, "Esquema"), std::make_shared<XmlDocument>(XmlDocument{"<schema><el a=\"1\"/></schema>"}));
    // The length is given because the first byte is zero, which would otherwise end the C string
    // at once.
    nota.setBytes(at(nota, "Corpo"), QByteArray("\x00\x01\xff", 3));

    const QByteArray xml = writeElement(nota, "Nota", QString::fromStdString(kNs), contracts().registry);
    EXPECT_TRUE(xml.contains("Gente")) << xml.constData();  // the registered item name
    EXPECT_FALSE(xml.contains("Destinatario")) << "an unassigned optional member is left out";

    const auto back = readBack(xml);
    ASSERT_TRUE(back);
    // Compares presence as well as values, so a reader that marked the absent Destinatario as
    // stored would fail here.
    for (std::size_t i = 0; i < nota.memberCount(); ++i)
        EXPECT_EQ(back->isStored(i), nota.isStored(i)) << nota.member(i).name;
    EXPECT_EQ(back->text(at(*back, "Chave")), nota.text(at(nota, "Chave")));
    EXPECT_EQ(back->objectAs<TXSDateTime>(at(*back, "Data"))->NativeToXS().toStdString(), "2024-03-01T08:30:00-03:00");
    EXPECT_EQ(back->objectAs<DataObject>(at(*back, "Emitente"))->text(0), "Frigorífico");
    EXPECT_FALSE(back->objectAs<DataObject>(at(*back, "Emitente"))->isStored(1));
    EXPECT_EQ(back->objectAs<DataObject>(at(*back, "Destinatario")), nullptr);
    EXPECT_EQ(back->integer(at(*back, "Numero")), -2147483647 - 1);
    // The value has 24 digits, more than a double can hold, so it is compared as text.
    EXPECT_EQ(back->objectAs<TXSDecimal>(at(*back, "Peso"))->DecimalString(), "123456789012345678.000123");
    EXPECT_FALSE(back->boolean(at(*back, "Ativo")));
    const ObjectList& items = back->items(at(*back, "Pessoas"));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(static_cast<DataObject*>(items[0].get())->text(0), "A");
    // A null entry is kept as null; dropping it would shift the item behind it.
    EXPECT_EQ(items[1], nullptr);
    EXPECT_TRUE(static_cast<DataObject*>(items[2].get())->isStored(0));
    EXPECT_EQ(back->values(at(*back, "Chaves")), (QVariantList{QString("x"), QString(""), QString("z")}));
    EXPECT_EQ(back->enumName(at(*back, "Tipo")), "Saida");
    EXPECT_DOUBLE_EQ(back->real(at(*back, "Fator")), 0.1);
    EXPECT_EQ(back->integer(at(*back, "Valor")), 9007199254740993LL);
    // Compared as a number, so the test does not depend on which integer type the reader puts into
    // the variant.
    EXPECT_EQ(back->variant(at(*back, "Extra")).toLongLong(), 42);
    EXPECT_TRUE(back->document(at(*back, "Esquema"))->xml.contains("<el a=\"1\"/>"))
        << back->document(at(*back, "Esquema"))->xml.toStdString();
    EXPECT_EQ(back->bytes(at(*back, "Corpo")), QByteArray("\x00\x01\xff", 3));
}

// Three things have to stay distinct on the wire: an unassigned optional member is missing, an
// assigned empty one is an empty element, and a null object is an element marked nil. Reading back
// must restore the same flags.
TEST(SoapMessage, AssignedEmptyMembersArePresentAndNullObjectsNil) {
    DataObject nota(contracts().nota);
    nota.setText(at(nota, "Chave"), "");
    (void)nota.setObject(at(nota, "Emitente"), nullptr);
    (void)nota.setItems(at(nota, "Pessoas"), {});
    const QByteArray xml = writeElement(nota, "Nota", QString::fromStdString(kNs), contracts().registry);
    // Both spellings of an empty element mean the same in XML, so either is accepted.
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
    // The index is taken from nota but used on the object just read; this works because both have
    // the same type.
    EXPECT_EQ(readEnvelope(xml, contracts().nota, contracts().registry)->integer(at(nota, "Numero")), 7);

    // The header carries nested elements of no known type, which the reader has to step over to
    // reach the body.
    const QByteArray withHeader =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Header><a><b/></a></s:Header>"
        "<s:Body><Nota xmlns=\"urn:teste:nota\"><Numero>8</Numero></Nota></s:Body></s:Envelope>";
    EXPECT_EQ(readEnvelope(withHeader, contracts().nota, contracts().registry)->integer(at(nota, "Numero")), 8);

    // A fault stands where the Nota element would. The reader has to recognise it and put its
    // faultstring into the exception, not report an unexpected element.
    const QByteArray fault =
        "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><s:Fault>"
        "<faultcode>s:Client</faultcode><faultstring>Protocolo "
        "inexistente</faultstring></s:Fault></s:Body></s:Envelope>";
    try {
        readEnvelope(fault, contracts().nota, contracts().registry);
        FAIL() << "a fault was accepted";
    } catch (const MessageError& e) {
        EXPECT_NE(std::string(e.what()).find("Protocolo inexistente"), std::string::npos) << e.what();
    }
}

TEST(SoapMessage, RefusesMalformedAndHostileMessagesWithAClearError) {
    std::string deep;
    // Only opening tags are added. The depth error must therefore come up during reading, before
    // the missing end tags could be noticed. The text goes into Esquema, which takes arbitrary
    // XML, so depth is counted there too.
    for (int i = 0; i < 200; ++i) deep += "<Filho>";
    // If expanded, c is 8 times b and b is 8 times the ten characters of a, 640 in total. The
    // refusal has to name the declaration itself, so it does not depend on how large the expansion
    // gets.
    const QByteArray laughs =
        "<?xml version=\"1.0\"?><!DOCTYPE Nota [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;\">]><Nota xmlns=\"urn:teste:nota\"><Chave>&c;</Chave></Nota>";
    // The entity refers to a file outside the message. It is refused by the same rule as internal
    // entities, at the document type declaration.
    const QByteArray external =
        "<?xml version=\"1.0\"?><!DOCTYPE Nota [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>"
        "<Nota xmlns=\"urn:teste:nota\"><Chave>&x;</Chave></Nota>";
    // Each case pairs a message with a fragment of the expected error. Some sit just past an edge:
    // 2147483648 is one too many for an Int, and 1,5 has a comma where a decimal needs a point.
    // Others are well-formed but break the contract, such as a repeated member or a name in a
    // foreign namespace.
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
        // Besides the reason, each refusal must state a line, including the one for the empty
        // message.
        EXPECT_NE(message.find("line "), std::string::npos) << message;
    }
}

TEST(SoapMessage, BoundsNestingTextAndSize) {
    std::string nested;
    for (int i = 0; i < 100; ++i) nested += "<Filho>";
    // The tags are balanced here, so the document is well-formed and the depth limit is the only
    // reason left to refuse it.
    for (int i = 0; i < 100; ++i) nested += "</Filho>";
    const QByteArray deepNodes = ("<No xmlns=\"urn:teste:nota\">" + nested + "</No>").c_str();
    try {
        // Read against the self-referencing type, so that each Filho is a known member at its
        // level and the nesting of objects is what gets limited.
        readElement(deepNodes, contracts().node, contracts().registry);
        FAIL() << "100 nested levels were accepted";
    } catch (const MessageError& e) {
        EXPECT_NE(std::string(e.what()).find("deeper than 64"), std::string::npos) << e.what();
    }
    MessageLimits small;
    small.maxTextLength = 1000;
    // 5000 characters are over the limit of 1000, while exactly 1000 pass in the next check: the
    // limit itself is still allowed.
    EXPECT_NE(messageOf(notaXml(("<Chave>" + std::string(5000, 'x') + "</Chave>").c_str()), small)
                  .find("longer than 1000 characters"),
              std::string::npos);
    EXPECT_EQ(messageOf(notaXml(("<Chave>" + std::string(1000, 'x') + "</Chave>").c_str()), small), "(accepted)");
    // The text limit stays at 1000, so the 200 characters below cannot trip it; only the size of
    // the whole message can.
    small.maxMessageBytes = 100;
    EXPECT_NE(
        messageOf(notaXml(("<Chave>" + std::string(200, 'x') + "</Chave>").c_str()), small).find("more than the 100"),
        std::string::npos);
}

TEST(SoapMessage, RequestTypeHoldsTheInputParameters) {
    InterfaceInfo service{"WSTeste", "IServico", {}};
    OperationInfo op;
    op.name = "Consultar";
    // One parameter of each direction. In and InOut travel with the request, Out does not, so
    // three parameters give two members.
    op.params = {{"a", ValueKind::String, nullptr, ParamMode::In, false},
                 {"b", ValueKind::Int, nullptr, ParamMode::InOut, false},
                 {"c", ValueKind::Int, nullptr, ParamMode::Out, false}};
    const TypeInfo request = requestTypeOf(service, op, "urn:servico");
    ASSERT_EQ(request.members.size(), 2u);
    EXPECT_EQ(request.xmlName, "Consultar");
    DataObject call(request);
    call.setText(0, "x");
    // Parameter b has no value yet and is left out; once zero is assigned it is written as 0.
    EXPECT_FALSE(writeEnvelope(call, "Consultar", "urn:servico", contracts().registry).contains("<t:b>"));
    call.setInteger(1, 0);
    const QByteArray xml = writeEnvelope(call, "Consultar", "urn:servico", contracts().registry);
    EXPECT_TRUE(xml.contains("xmlns:t=\"urn:servico\"")) << xml.constData();
    EXPECT_TRUE(xml.contains("<s:Body><t:Consultar xmlns:t=\"urn:servico\"")) << xml.constData();
    // The members appear in the order of the operation's parameters, with nothing between them.
    EXPECT_TRUE(xml.contains("<t:a>x</t:a><t:b>0</t:b>")) << xml.constData();
}

TEST(SoapMessage, NamespacesWithAmpersandsAndQuotesAreEscapedAndReadBack) {
    // A namespace from a setting, and one in a received XML document.
    const std::string odd = "http://contratos.exemplo/?a=1&b=\"2\"<3>";
    TypeInfo cls = contracts().nota;
    // The copy keeps the name Nota and its members and changes only the namespace, which contains
    // each kind of character an attribute value must escape.
    cls.namespaceUri = odd;
    DataObject nota(cls);
    nota.setText(at(nota, "Chave"), "x");
    // This is XML source, so its ampersand and quote are already escaped. The namespace it
    // declares is the decoded form, with a plain ampersand.
    const QString schema = "<d:s xmlns:d=\"urn:x?a=1&amp;b=2\"><d:e a=\"&quot;\"/></d:s>";
    nota.setDocument(at(nota, "Esquema"), std::make_shared<XmlDocument>(XmlDocument{schema}));
    const QByteArray xml = writeEnvelope(nota, "Nota", QString::fromStdString(odd), contracts().registry);
    EXPECT_TRUE(xml.contains("xmlns:t=\"http://contratos.exemplo/?a=1&amp;b=&quot;2&quot;&lt;3&gt;\""))
        << xml.constData();
    EXPECT_TRUE(xml.contains("xmlns:d=\"urn:x?a=1&amp;b=2\"")) << xml.constData();

    const auto back = readEnvelope(xml, cls, contracts().registry);
    EXPECT_EQ(back->text(at(*back, "Chave")), "x");
    // Kept decoded by the reader, escaped again when written.
    const QString kept = back->document(at(*back, "Esquema"))->xml;
    EXPECT_TRUE(kept.contains("xmlns:d=\"urn:x?a=1&amp;b=2\"")) << kept.toStdString();
    const QByteArray again = writeEnvelope(*back, "Nota", QString::fromStdString(odd), contracts().registry);
    // Byte equality after write, read and write shows that nothing is escaped twice and that no
    // declaration is added or lost on the way.
    EXPECT_EQ(again, xml);
}

TEST(SoapMessage, TextsComeBackAsWritten) {
    // A raw carriage return would be normalised to a line feed by the parser, and the sequence
    // that closes a CDATA section may not stand unescaped in text. The others cover outer blanks,
    // characters outside ASCII and a null string.
    for (const QString& text : {QStringLiteral("a\r\nb\rc\n"), QStringLiteral("  x  "),
                                QStringLiteral("]]> <!-- &amp;"), QStringLiteral("\t😀ção"), QString()}) {
        DataObject nota(contracts().nota);
        nota.setText(at(nota, "Chave"), text);
        nota.setVariant(at(nota, "Extra"), text);
        const auto back = readBack(writeElement(nota, "Nota", QString::fromStdString(kNs), contracts().registry));
        // Qt treats a null and an empty QString as equal, so the last text passes whichever of the
        // two the reader returns.
        EXPECT_EQ(back->text(at(*back, "Chave")), text) << text.toStdString();
        EXPECT_EQ(back->variant(at(*back, "Extra")).toString(), text) << text.toStdString();
    }
}

TEST(SoapMessage, RefusesToWriteWhatXmlCannotCarryWhereverItStands) {
    // A high surrogate with no low one after it. It stands second in the text, and the error
    // counts from one, hence character 2.
    const QString surrogate = QStringLiteral("a") + QChar(0xD83D);
    // Expects the write to fail with a MessageError containing the fragment, so each case also
    // fixes how the place of the bad character is named.
    const auto refused = [](const DataObject& nota, const std::string& says) {
        try {
            writeElement(nota, "Nota", QString::fromStdString(kNs), contracts().registry);
            ADD_FAILURE() << "written: " << says;
        } catch (const MessageError& e) {
            EXPECT_NE(std::string(e.what()).find(says), std::string::npos) << e.what();
        }
    };
    DataObject variant(contracts().nota);
    variant.setVariant(at(variant, "Extra"), surrogate);
    refused(variant, "member Extra of Nota holds an unpaired surrogate U+D83D at character 2");
    DataObject item(contracts().nota);
    // The first string is fine, so the check has to go through the whole list. The error names the
    // member and the position within the string, not the item.
    item.setValues(at(item, "Chaves"), {QString("ok"), QString(QChar(0x1B))});
    refused(item, "member Chaves of Nota holds the control character U+001B at character 1");
    DataObject nested(contracts().nota);
    (void)nested.setObject(at(nested, "Emitente"), pessoa(QString(QChar(0xDFFF))));
    // The error names the nested class and its member, not the member of Nota that holds the
    // object.
    refused(nested, "member Nome of Pessoa2 holds an unpaired surrogate U+DFFF");
    TypeInfo odd = contracts().nota;
    // The line feed is allowed in XML and passes; it is U+0001 that gets reported.
    odd.namespaceUri = "urn:a\nb\x01";
    // No member is assigned, so the refusal can only come from the namespace name.
    refused(DataObject(odd), "the namespace name \"urn:a\nb\x01\" holds the control character U+0001");
}

TEST(SoapMessage, TheBodyElementMustBeTheExpectedClass) {
    // Here the local name is wrong and the namespace right; the next message has it the other way
    // round. Both parts must match.
    const QByteArray wrongName = "<Outra xmlns=\"urn:teste:nota\"><Numero>1</Numero></Outra>";
    const QByteArray wrongNamespace = "<Nota xmlns=\"urn:teste:outra\"><Numero>1</Numero></Nota>";
    EXPECT_NE(messageOf(wrongName).find("the message holds <Outra> in namespace \"urn:teste:nota\" where <Nota> in "
                                        "\"urn:teste:nota\" (Nota) was expected"),
              std::string::npos)
        << messageOf(wrongName);
    EXPECT_NE(messageOf(wrongNamespace).find("where <Nota> in \"urn:teste:nota\""), std::string::npos);
    const QByteArray envelope = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body>" +
                                wrongName + "</s:Body></s:Envelope>";
    // The body of an envelope goes through the same check as a bare element.
    EXPECT_THROW(readEnvelope(envelope, contracts().nota, contracts().registry), MessageError);
}

TEST(SoapMessage, ValuesOfTheSchemaEdges) {
    // The schema allows 24:00:00 as the end of a day. It becomes midnight of the next day, which
    // here also moves the month and the year, while the offset stays the same.
    const auto back = readBack(notaXml("<Data>2024-12-31T24:00:00-03:00</Data>"));
    EXPECT_EQ(back->objectAs<TXSDateTime>(at(*back, "Data"))->NativeToXS().toStdString(), "2025-01-01T00:00:00-03:00");
    // One digit over the most a decimal may have. The limits are the defaults here, and the error
    // comes from the decimal rule.
    const std::string longDecimal = messageOf(notaXml(("<Peso>" + std::string(1001, '1') + "</Peso>").c_str()));
    EXPECT_NE(longDecimal.find("a decimal number of 1001 characters is too long (at most 1000) (member Peso of Nota)"),
              std::string::npos)
        << longDecimal;
    // This member takes exactly one element: text beside it, a second element, or nothing but
    // white space are each refused with their own message.
    EXPECT_NE(messageOf(notaXml("<Esquema>texto<a/></Esquema>")).find("text beside the XML document"),
              std::string::npos);
    EXPECT_NE(messageOf(notaXml("<Esquema><a/><b/></Esquema>")).find("holds more than one element"), std::string::npos);
    EXPECT_NE(messageOf(notaXml("<Esquema> </Esquema>")).find("holds no XML document"), std::string::npos);
}

namespace {
// A class the catalogue knows in part: one member named, others not.
struct PartlyKnown {
    TypeInfo anexo, holder;
    // Stays empty: reading and writing work from the TypeInfo passed in, and no class here needs a
    // registered item name.
    RemotableRegistry registry;
    PartlyKnown() {
        anexo.identifier = anexo.xmlName = "Anexo";
        anexo.namespaceUri = kNs;
        anexo.members = {{"Nome", ValueKind::String, nullptr, true}};
        // This flag is what allows a lenient reading to keep unknown elements in Anexo; holder
        // leaves it at its default and stays strict.
        anexo.membersComplete = false;
        holder.identifier = holder.xmlName = "Nota";
        holder.namespaceUri = kNs;
        holder.members = {{"Anexo", ValueKind::Object, &anexo, true}, {"Numero", ValueKind::Int, nullptr, true}};
    }
};
}  // namespace

TEST(SoapMessage, ALenientReadingKeepsWhatTheCatalogueDoesNotNameInAClassItKnowsInPart) {
    const PartlyKnown c;
    // Tamanho stands before the known Nome, and Hash has its own namespace and an attribute, so
    // order, prefix and attribute all have to be dealt with.
    const QByteArray xml =
        "<Nota xmlns=\"urn:teste:nota\" xmlns:o=\"urn:outro&amp;x\"><Anexo><Tamanho>10</Tamanho><Nome>a.pdf</Nome>"
        "<o:Hash o:alg=\"sha\">QUJD</o:Hash></Anexo><Numero>3</Numero></Nota>";
    try {
        readElement(xml, c.holder, c.registry);
        ADD_FAILURE() << "a strict reading kept an unknown member";
    } catch (const MessageError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown element <Tamanho> in Anexo, a class whose members the catalogue "
                                             "does not all name (a lenient reading keeps them)"),
                  std::string::npos)
            << e.what();
    }
    const auto back = readElement(xml, c.holder, c.registry, {}, ReadMode::Lenient);
    const auto* anexo = back->objectAs<DataObject>(0);
    ASSERT_TRUE(anexo);
    EXPECT_EQ(anexo->text(0), "a.pdf");
    ASSERT_EQ(anexo->uncataloguedMembers().size(), 2u);
    // Each kept element has to stand on its own, so the namespace it inherited from its
    // surroundings is declared on it. The prefix o is treated the same way, with its ampersand
    // escaped again.
    EXPECT_EQ(anexo->uncataloguedMembers()[0].xml, "<Tamanho xmlns=\"urn:teste:nota\">10</Tamanho>");
    EXPECT_EQ(anexo->uncataloguedMembers()[1].xml, "<o:Hash xmlns:o=\"urn:outro&amp;x\" o:alg=\"sha\">QUJD</o:Hash>");
    // Written back after the members it names, and read again the same.
    const QByteArray written = writeElement(*back, "Nota", QString::fromStdString(kNs), c.registry);
    // Tamanho came ahead of Nome in the message but is written after it, so the original order of
    // the elements is not restored.
    EXPECT_TRUE(written.contains("<t:Nome>a.pdf</t:Nome><Tamanho xmlns=\"urn:teste:nota\">10</Tamanho><o:Hash"))
        << written.constData();
    // After that first change of order the text is stable: reading and writing once more gives the
    // same bytes.
    EXPECT_EQ(writeElement(*readElement(written, c.holder, c.registry, {}, ReadMode::Lenient), "Nota",
                           QString::fromStdString(kNs), c.registry),
              written);

    // A fully catalogued class stays strict, in a lenient reading too.
    EXPECT_THROW(readElement("<Nota xmlns=\"urn:teste:nota\"><Extra>1</Extra></Nota>", c.holder, c.registry, {},
                             ReadMode::Lenient),
                 MessageError);
    // The same rule holds when the object is filled by code: a class with a complete member list
    // takes no extra elements.
    DataObject complete(c.holder);
    EXPECT_THROW(complete.addUncataloguedMember({"<x/>"}), std::invalid_argument);
}
