// Round trips of the spelled-out contract classes through SOAP messages, with
// the item names and namespaces the module registers.
#include "platform/soap/soap_message.h"
#include "webservices/contracts.h"
#include "webservices/registration.h"

#include <gtest/gtest.h>

using namespace webservices;

namespace {
// Reads the namespace from the registered catalogue and dereferences moduleCatalogue() directly,
// so registerAtLoad() has to run before the first call.
QString carga() {
    return QString::fromStdString(moduleCatalogue()->roots().dataContract("Dominio.ObjetosDeValor.WebService.Carga"));
}
}  // namespace

// Some members are set and the rest left alone on purpose: the set ones must come back equal, the
// untouched ones must be missing from the XML and still unstored after reading.
TEST(ContractMessages, NotaFiscalTravelsWithItsProductsAndComesBackTyped) {
    registerAtLoad();
    WSNFe::NotaFiscal3 nota;
    nota.SetChave("35240112345678000190550010000001231000001230");
    nota.SetNumero(123);
    (void)nota.SetPeso(std::make_unique<soap::TXSDecimal>("1520.375"));
    nota.SetPossuiCTe(false);
    nota.SetTipoOperacaoNotaFiscal("Saida");
    // The item description comes from the member itself, so the products are built with exactly
    // the type that the array member declares.
    const soap::TypeInfo& produto = *nota.member(WSNFe::NotaFiscal3::kProdutos).type->itemType;
    soap::ObjectList produtos;
    produtos.push_back(soap::createObject(produto));
    produtos.push_back(soap::createObject(produto));
    (void)nota.SetProdutos(std::move(produtos));
    auto emitente = soap::createObject(*nota.member(WSNFe::NotaFiscal3::kEmitente).type);
    (void)nota.SetEmitente(std::move(emitente));

    const QByteArray xml = soap::writeEnvelope(nota, "NotaFiscal", carga(), soap::RemClassRegistry());
    const QString pedido =
        QString::fromStdString(moduleCatalogue()->roots().dataContract("Dominio.ObjetosDeValor.Embarcador.Pedido"));
    EXPECT_TRUE(xml.contains(pedido.toUtf8())) << "the products travel in their own namespace";
    // A self-closed product matches the second pattern and a closing tag the first, so two
    // products give 2 in either form. An opening tag without attributes would match the first
    // pattern as well and raise the count.
    EXPECT_EQ(xml.count(":Produto>") + xml.count(":Produto/>"), 2) << xml.constData();
    // An optional member that was not assigned has to leave no element behind. The search is for a
    // substring, so Valor covers the equally unset ValorFrete too.
    for (const char* absent : {"Destinatario", "Valor", "Volumes", "Serie", "DataEmissao"})
        EXPECT_FALSE(xml.contains(QByteArray("t:") + absent)) << absent;

    // Reading with the element class rather than nota.typeInfo() makes the factory build a
    // NotaFiscal; for a plain NotaFiscal3 the cast below would give null.
    const auto back = soap::readEnvelope(xml, elementClassOf(nota.typeInfo()), soap::RemClassRegistry());
    const auto* typed = dynamic_cast<WSNFe::NotaFiscal*>(back.get());
    ASSERT_TRUE(typed) << "the factory gives the element class";
    EXPECT_EQ(typed->Chave(), nota.Chave());
    EXPECT_EQ(typed->Numero(), 123);
    EXPECT_EQ(typed->Peso()->DecimalString(), "1520.375");
    // Flag and value are checked apart, because a stored false must not come back as an absent
    // member.
    EXPECT_TRUE(typed->IsPossuiCTeStored());
    EXPECT_FALSE(typed->PossuiCTe());
    EXPECT_EQ(typed->TipoOperacaoNotaFiscal(), "Saida");
    EXPECT_EQ(typed->Produtos().size(), 2u);
    ASSERT_TRUE(typed->Emitente());
    EXPECT_FALSE(typed->IsDestinatarioStored());
    EXPECT_FALSE(typed->IsValorStored());
}

TEST(ContractMessages, AnEnvelopeOfAPageOfIntegersUsesTheArraysNamespace) {
    registerAtLoad();
    RetornoOf retorno("WSCargas", "RetornoOfPaginacaoOfint51p1vPsU");
    // The page type is taken from the description of kObjeto, and the cast proves that the factory
    // answers it with a PaginacaoOf and not a bare DataObject.
    auto page = soap::createObject(*retorno.member(RetornoOf::kObjeto).type);
    auto* paginacao = dynamic_cast<PaginacaoOf*>(page.get());
    ASSERT_TRUE(paginacao);
    paginacao->setValues(PaginacaoOf::kItens, {qint64(10), qint64(20)});
    paginacao->SetNumeroTotalDeRegistro(2);
    (void)retorno.setObject(RetornoOf::kObjeto, std::move(page));
    retorno.SetStatus(true);
    // An assigned empty text counts as stored and must survive the trip, unlike CodigoMensagem,
    // which stays unset and must not be written.
    retorno.SetMensagem("");

    const QString sgt = QString::fromStdString(moduleCatalogue()->roots().serviceEnvelopeNamespace());
    const QByteArray xml =
        soap::writeElement(retorno, "RetornoOfPaginacaoOfint51p1vPsU", sgt, soap::RemClassRegistry());
    EXPECT_TRUE(xml.contains("http://schemas.microsoft.com/2003/10/Serialization/Arrays")) << xml.constData();
    EXPECT_TRUE(xml.contains(":int>10</")) << xml.constData();
    EXPECT_FALSE(xml.contains("CodigoMensagem"));

    const auto back = soap::readElement(xml, retorno.typeInfo(), soap::RemClassRegistry());
    const auto* typed = dynamic_cast<RetornoOf*>(back.get());
    ASSERT_TRUE(typed);
    EXPECT_TRUE(typed->Status());
    EXPECT_TRUE(typed->IsMensagemStored());
    EXPECT_FALSE(typed->IsCodigoMensagemStored());
    const auto* objeto = typed->objectAs<PaginacaoOf>(RetornoOf::kObjeto);
    ASSERT_TRUE(objeto);
    EXPECT_EQ(objeto->values(PaginacaoOf::kItens), (QVariantList{qint64(10), qint64(20)}));
    EXPECT_EQ(objeto->NumeroTotalDeRegistro(), 2);
}

TEST(ContractMessages, RequiredMembersAreAlwaysWritten) {
    registerAtLoad();
    WS_CEP::CepStruct cep;
    // Only cep is assigned. The other five members are required, so they have to appear in the XML
    // all the same.
    cep.Setcep("88010-000");
    const QByteArray xml = soap::writeElement(cep, "CepStruct", "urn:ActionWebService", soap::RemClassRegistry());
    for (const char* member : {"cod_munic", "endereco", "uf", "nome_munic", "bairro"})
        EXPECT_TRUE(xml.contains(member)) << member;
    const auto back = soap::readElement(xml, cep.typeInfo(), soap::RemClassRegistry());
    // A cast to a reference throws std::bad_cast on a wrong class, so a mismatch ends the test
    // here instead of yielding a null pointer.
    EXPECT_EQ(dynamic_cast<WS_CEP::CepStruct&>(*back).cep(), "88010-000");

    WSIntegracaoRavex::ReturnDataset dataset;
    dataset.Setschema(std::make_shared<soap::XmlDocument>(
        soap::XmlDocument{"<xs:schema xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" id=\"NewDataSet\"/>"}));
    const auto fleet = QString::fromStdString(dataset.typeInfo().namespaceUri);
    const auto again = soap::readElement(soap::writeElement(dataset, "ReturnDataset", fleet, soap::RemClassRegistry()),
                                         dataset.typeInfo(), soap::RemClassRegistry());
    const auto schema = dynamic_cast<WSIntegracaoRavex::ReturnDataset&>(*again).schema();
    ASSERT_TRUE(schema);
    // Looking for the id alone keeps the check independent of how the markup around it is spelled
    // after the trip.
    EXPECT_TRUE(schema->xml.contains("NewDataSet")) << schema->xml.toStdString();
}
