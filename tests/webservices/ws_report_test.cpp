// relatorios ws: the interfaces, an interface's operations, a sample request.
#include "platform/soap/data_object.h"
#include "platform/soap/soap_message.h"
#include "webservices/registration.h"
#include "webservices/ws_report.h"

#include <gtest/gtest.h>
#include <sstream>

namespace {
struct Outcome {
    int code;
    std::string out, err;
};
Outcome ws(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int code = webservices::wsCommand(args, out, err);
    return {code, out.str(), err.str()};
}
std::size_t lines(const std::string& text, const std::string& containing) {
    std::istringstream in(text);
    std::size_t n = 0;
    for (std::string line; std::getline(in, line);) n += line.find(containing) != std::string::npos;
    return n;
}
}  // namespace

TEST(WsCommand, ListsTheNineInterfacesWithTheirOperationCounts) {
    const Outcome run = ws({});
    EXPECT_EQ(run.code, 0) << run.err;
    for (const char* row : {"ICTe                          WSCTe                   42",
                            "ICargas                       WSCargas                101",
                            "SiviraFullWebServiceHttpPost  WSIntegracaoRavex       11",
                            "IKXWCep                       WS_CEP                  9",
                            "LeitorCarnesWS                WSIntegracaoSafeTrace   1"})
        EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
    EXPECT_NE(run.out.find("urn:U_KXW-IKXWCep#%operationName%"), std::string::npos);
    EXPECT_NE(run.out.find("[UTF-8, document style]"), std::string::npos);
}

TEST(WsCommand, ListsAnInterfacesOperationsInOrderWithParametersAndResult) {
    const Outcome run = ws({"imdfe"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(lines(run.out, ". "), 11u);
    const auto buscar = run.out.find(" 1. BuscarMDFes");
    const auto atualizar = run.out.find("11. AtualizarSituacaoMDFeAquaviario");
    ASSERT_NE(buscar, std::string::npos) << run.out;
    ASSERT_NE(atualizar, std::string::npos);
    EXPECT_LT(buscar, atualizar);
    EXPECT_NE(run.out.find("statusMDFe: StatusMDFe {http://schemas.datacontract.org/2004/07/Dominio.Enumeradores}"),
              std::string::npos);
    EXPECT_NE(run.out.find("-> RetornoOfboolean"), std::string::npos);
    EXPECT_NE(run.out.find("[ReturnName=\"BuscarMDFesResult\"], options 5"), std::string::npos);
    EXPECT_NE(ws({"ICTe"}).out.find("parameters and result: not in the catalogue"), std::string::npos);
}

TEST(WsCommand, PrintsASampleRequestThatReadsBack) {
    const Outcome run = ws({"ICTe", "buscarctes"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("SOAPAction: \"http://tempuri.org/ICTe/BuscarCTes\""), std::string::npos) << run.out;
    const auto envelopeAt = run.out.find("<?xml");
    ASSERT_NE(envelopeAt, std::string::npos);
    const QByteArray envelope = QByteArray::fromStdString(run.out.substr(envelopeAt));
    for (const char* part : {"<t:BuscarCTes ", "<t:protocolo>", "<t:tipoDocumentoRetorno>Nenhum<", "<t:inicio>1<",
                             "protocoloIntegracaoCarga>1<"})
        EXPECT_TRUE(envelope.contains(part)) << part << "\n" << envelope.constData();

    // The sample is a message the module itself reads back.
    const auto* catalogue = webservices::moduleCatalogue();
    const auto* service = catalogue->findInterface("ICTe");
    const auto request = soap::requestTypeOf(*service, *service->findOperation("BuscarCTes"), "http://tempuri.org/");
    const auto back = soap::readEnvelope(envelope, request, soap::RemClassRegistry());
    EXPECT_EQ(back->integer(back->indexOrThrow("limite")), 1);
    EXPECT_TRUE(back->isStored("protocolo"));
}

TEST(WsCommand, SaysWhatIsWrongWithItsArguments) {
    EXPECT_EQ(ws({"INada"}).code, 2);
    EXPECT_NE(ws({"INada"}).err.find("no interface 'INada'"), std::string::npos);
    EXPECT_NE(ws({"ICTe", "Nada"}).err.find("ICTe has no operation 'Nada'"), std::string::npos);
    EXPECT_EQ(ws({"a", "b", "c"}).code, 2);
    const Outcome unknown = ws({"ICargas", "BuscarDiarioBordo"});
    EXPECT_EQ(unknown.code, 0);
    EXPECT_NE(unknown.out.find("not in the catalogue"), std::string::npos);
    EXPECT_NE(unknown.out.find("<t:BuscarDiarioBordo"), std::string::npos) << unknown.out;
}
