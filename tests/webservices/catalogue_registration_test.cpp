// The web-service units' registrations, read back from the registries.
#include "webservices/registration.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace webservices;
using soap::InterfaceEntry;

namespace {
// The catalogue registered once, with the default namespace roots, into
// registries of the test's own.
struct Registered {
    // The member order matters: the catalogue is built from roots, and the constructor body then
    // needs the catalogue and both registries complete.
    NamespaceRoots roots;
    Catalogue catalogue{roots};
    soap::InvokableRegistry interfaces;
    soap::RemotableRegistry types;
    Registered() { registerCatalogue(catalogue, interfaces, types); }
};

// Built on the first call and then shared by the tests, which only read it. It lives until the
// program ends, so pointers to its types stay valid and can be compared by identity.
const Registered& registered() {
    static const Registered r;
    return r;
}

// Looks the type up in the catalogue first and then in the registry, so the message tells a
// missing type from one that is declared but not registered. The throw makes the calling test
// fail. The unit name must exist, since the result of findUnit is dereferenced unchecked.
soap::RemotableEntry classNamed(const std::string& unit, const std::string& identifier) {
    const soap::TypeInfo* t = registered().catalogue.findUnit(unit)->findType(identifier);
    if (!t) throw std::runtime_error(unit + " has no type " + identifier);
    const auto entry = registered().types.entryFor(*t);
    if (!entry) throw std::runtime_error(unit + "." + identifier + " is not registered");
    return *entry;
}

std::string dc(const std::string& dotted) { return "http://schemas.datacontract.org/2004/07/" + dotted; }
}  // namespace

TEST(WebServiceCatalogue, RegistersTheNineInterfacesWithTheirDescriptions) {
    struct Row {
        const char* name;
        const char* unit;
        std::size_t operations;
        const char* ns;
        const char* encoding;
        const char* action;
        bool documentStyle;
    };
    // Must be declared before the rows and outlive them, since they keep pointers from its
    // c_str().
    const std::string fleet = "http://tempuri.org/sivirafull/Service.asmx";
    // The rows stand in registration order, because the loop pairs them with the registry by
    // index. %operationName% is literal text in the registered action, not something filled in
    // here. The encoding is compared exactly, so "UTF-8" in the last row differs from "utf-8" in
    // the others.
    const Row rows[] = {
        {"ICTe", "WSCTe", 42, "http://tempuri.org/", "utf-8", "http://tempuri.org/ICTe/%operationName%", true},
        {"IMDFe", "WSMDFe", 11, "http://tempuri.org/", "utf-8", "http://tempuri.org/IMDFe/%operationName%", true},
        {"INFe", "WSNFe", 34, "http://tempuri.org/", "utf-8", "http://tempuri.org/INFe/%operationName%", true},
        {"ICargas", "WSCargas", 101, "http://tempuri.org/", "utf-8", "http://tempuri.org/ICargas/%operationName%",
         true},
        {"SiviraFullWebServiceSoap", "WSIntegracaoRavex", 27, fleet.c_str(), "utf-8",
         "http://tempuri.org/sivirafull/Service.asmx/%operationName%", true},
        {"SiviraFullWebServiceHttpGet", "WSIntegracaoRavex", 11, fleet.c_str(), "utf-8", "", false},
        {"SiviraFullWebServiceHttpPost", "WSIntegracaoRavex", 11, fleet.c_str(), "utf-8", "", false},
        {"IKXWCep", "WS_CEP", 9, "urn:U_KXW-IKXWCep", "utf-8", "urn:U_KXW-IKXWCep#%operationName%", false},
        {"LeitorCarnesWS", "WSIntegracaoSafeTrace", 1, "http://tempuri.org/", "UTF-8", "", true},
    };
    const auto all = registered().interfaces.interfaces();
    // Has to stop the test on a mismatch, because the loop below uses the registry's size to index
    // the rows.
    ASSERT_EQ(all.size(), 9u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        const Row& row = rows[i];
        const InterfaceEntry& e = all[i];
        SCOPED_TRACE(row.name);
        EXPECT_EQ(e.type->name, row.name);
        EXPECT_EQ(e.type->unit, row.unit);
        EXPECT_EQ(e.type->operations.size(), row.operations);
        EXPECT_EQ(e.namespaceUri, row.ns);
        EXPECT_EQ(e.encoding, row.encoding);
        EXPECT_EQ(e.defaultSoapAction, row.action);
        EXPECT_EQ(e.documentation, "");
        EXPECT_EQ(e.externalName, "");
        // An interface without document style has no invoke options at all, rather than options
        // with another value.
        EXPECT_EQ(e.invokeOptions.has_value(), row.documentStyle);
        if (row.documentStyle) {
            EXPECT_EQ(*e.invokeOptions, soap::InvokeOption::DocumentStyle);
        }
    }
}

TEST(WebServiceCatalogue, EveryTmsOperationHasItsMethodInfoAndResultAndNoOtherInterfaceHasAny) {
    std::size_t tmsOperations = 0;
    for (const InterfaceEntry& e : registered().interfaces.interfaces()) {
        const bool tms = e.namespaceUri == "http://tempuri.org/" && e.type->unit != "WSIntegracaoSafeTrace";
        if (!tms) {
            EXPECT_TRUE(e.methods.empty()) << e.type->name;
            continue;
        }
        // Methods and operations are compared by index below, so unequal lengths must end the test
        // here.
        ASSERT_EQ(e.methods.size(), e.type->operations.size()) << e.type->name;
        for (std::size_t i = 0; i < e.methods.size(); ++i) {
            const soap::MethodEntry& m = e.methods[i];
            SCOPED_TRACE(m.name);
            EXPECT_EQ(m.name, e.type->operations[i].name);  // in interface order
            EXPECT_EQ(m.externalName, "");
            EXPECT_EQ(m.returnNameText, "[ReturnName=\"" + m.name + "Result\"]");
            EXPECT_EQ(m.xmlOptions, 5);
            ASSERT_FALSE(m.params.empty());
            // The result is registered as one more parameter after the real ones, so every method
            // has at least this entry. For BuscarCTes it is named "BuscarCTesResult".
            const soap::ParamEntry& result = m.params.back();
            EXPECT_EQ(result.name, m.name + "Result");
            EXPECT_EQ(result.namespaceText, "[Namespace=\"" + dc("SGT.WebService") + "\"]");
            EXPECT_EQ(result.xmlOptions, 4);
            for (const soap::ParamEntry& p : m.params) EXPECT_EQ(p.externalName, "");
            ++tmsOperations;
        }
    }
    // 42 of ICTe, 11 of IMDFe, 34 of INFe and 101 of ICargas make 188. The sum also proves that
    // the loop did not skip an interface.
    EXPECT_EQ(tmsOperations, 188u);
}

TEST(WebServiceCatalogue, RegistersParametersByTheirKind) {
    // One operation with its parameters in registered order, the result last. Each parameter pairs
    // its name with the namespace text and the option number expected for it.
    struct Row {
        const char* interfaceName;
        const char* operation;
        std::vector<std::pair<std::string, std::pair<std::string, int>>> params;  // name -> (text, options)
    };
    const std::string arrays = "http://schemas.microsoft.com/2003/10/Serialization/Arrays";
    // The same for each operation below, whatever the operation returns.
    const std::string result = "[Namespace=\"" + dc("SGT.WebService") + "\"]";
    const auto ns = [](const std::string& uri) { return "[Namespace=\"" + uri + "\"]"; };
    // The rows cover the different shapes of a parameter. Simple values have an empty text,
    // structured ones name their namespace, and arrays add ArrayItemName to it. The option number
    // is 4 except for tipoDocumentoRetorno, arquivo and forma, which name a namespace but have 0.
    const Row rows[] = {
        {"ICTe",
         "BuscarCTes",
         {{"protocolo", {ns(dc("Dominio.ObjetosDeValor.WebService.Carga")), 4}},
          {"tipoDocumentoRetorno", {ns(dc("Dominio.ObjetosDeValor.Embarcador.Enumeradores")), 0}},
          {"BuscarCTesResult", {result, 4}}}},
        {"ICargas",
         "CriarFaixaTemperatura",
         {{"codigoIntegracao", {"", 4}}, {"descricao", {"", 4}}, {"CriarFaixaTemperaturaResult", {result, 4}}}},
        {"ICargas",
         "AtualizarFaixaTemperatura",
         {{"codigoIntegracao", {"", 4}},
          {"descricao", {"", 4}},
          {"faixaInicial", {"", 4}},
          {"faixaFinal", {"", 4}},
          {"AtualizarFaixaTemperaturaResult", {result, 4}}}},
        {"ICTe",
         "VerificarSituacaoCTe",
         {{"chavesCTe", {"[Namespace=\"" + arrays + "\", ArrayItemName=\"string\"]", 4}},
          {"VerificarSituacaoCTeResult", {result, 4}}}},
        {"ICTe",
         "EnviarArquivoXMLCTe",
         {{"arquivo", {ns("http://schemas.microsoft.com/Message"), 0}}, {"EnviarArquivoXMLCTeResult", {result, 4}}}},
        {"ICTe",
         "IntegrarDadosCTesAnteriores",
         {{"protocolo", {ns(dc("Dominio.ObjetosDeValor.WebService.Carga")), 4}},
          {"Ctes", {"[Namespace=\"" + dc("Dominio.ObjetosDeValor.Embarcador.CTe") + "\", ArrayItemName=\"CTe\"]", 4}},
          {"IntegrarDadosCTesAnterioresResult", {result, 4}}}},
        {"ICargas",
         "BuscarCargasPorTransportadorV2",
         {{"naoRetornarCargasComplementares", {"", 4}}, {"BuscarCargasPorTransportadorV2Result", {result, 4}}}},
        {"ICargas", "BuscarCargasPorTransportador", {{"BuscarCargasPorTransportadorResult", {result, 4}}}},
        {"ICargas",
         "AgruparCargas",
         {{"ProtocoloCargas", {"[Namespace=\"" + arrays + "\", ArrayItemName=\"int\"]", 4}},
          {"AgruparCargasResult", {result, 4}}}},
        {"ICargas",
         "AverbarCarga",
         {{"numeroBooking", {"", 4}},
          {"numeroOrgemServico", {"", 4}},
          {"forma", {ns(dc("Dominio.Enumeradores")), 0}},
          {"AverbarCargaResult", {result, 4}}}},
        {"INFe",
         "EnviarImagemCanhoto",
         {{"latitude", {"", 4}},
          {"longitude", {"", 4}},
          {"tokenImagem", {"", 4}},
          {"dataEntregaNotaCliente", {"", 4}},
          {"chaveNFe", {"", 4}},
          {"cnpjCpfEmissor", {"", 4}},
          {"EnviarImagemCanhotoResult", {result, 4}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.operation);
        const auto e = registered().interfaces.find(row.interfaceName);
        ASSERT_TRUE(e);
        const soap::MethodEntry* m = e->findMethod(row.operation);
        ASSERT_TRUE(m);
        // Guards the index loop, and also catches a parameter that is registered but not listed in
        // the row.
        ASSERT_EQ(m->params.size(), row.params.size());
        for (std::size_t i = 0; i < row.params.size(); ++i) {
            EXPECT_EQ(m->params[i].name, row.params[i].first);
            EXPECT_EQ(m->params[i].namespaceText, row.params[i].second.first) << row.params[i].first;
            EXPECT_EQ(m->params[i].xmlOptions, row.params[i].second.second) << row.params[i].first;
        }
    }
}

TEST(WebServiceCatalogue, RegistersTheClassesOfEachUnit) {
    // A unit without classes is listed with zeros, so that a class appearing there is noticed as
    // well.
    const std::map<std::string, std::pair<std::size_t, std::size_t>> expected = {
        // unit -> (type classes, element classes)
        {"WSCTe", {119, 119}},
        {"WSMDFe", {47, 47}},
        {"WSNFe", {87, 87}},
        {"WSCargas", {234, 234}},
        {"WSIntegracaoRavex", {31, 4}},
        {"WS_CEP", {1, 0}},
        {"WSIntegracaoSafeTrace", {0, 0}},
    };
    std::map<std::string, std::pair<std::size_t, std::size_t>> counted;
    const auto classes = registered().types.classes();
    for (const soap::RemotableEntry& e : classes) {
        // operator[] starts a new unit at {0, 0}, and the binding refers to the map's own pair, so
        // the increment below is kept.
        auto& [typeClasses, elements] = counted[e.type->unit];
        // A type with a parent is an element class, one without is a type class.
        ++(e.type->parent ? elements : typeClasses);
        EXPECT_FALSE(e.isScalar);
        EXPECT_EQ(e.multiRef, soap::MultiRefOption::Default);
        EXPECT_EQ(e.internalName, e.type->identifier);
        EXPECT_EQ(e.xmlName(), e.type->xmlName);
        // The external name is stored only when it differs from the identifier: NotaFiscal3 has
        // the external name "NotaFiscal", while the class NotaFiscal has an empty one.
        EXPECT_EQ(e.externalName.empty(), e.type->identifier == e.type->xmlName);
        // An element class and its parent are two classes for one XML name in one namespace, so
        // only the identifier tells them apart.
        if (e.type->parent) {
            EXPECT_EQ(e.type->parent->xmlName, e.type->xmlName);
            EXPECT_EQ(e.type->parent->namespaceUri, e.namespaceUri);
        }
    }
    // The type classes add up to 519 and the element classes to 491, together 1010. A class in a
    // unit that the table does not list would break this total.
    EXPECT_EQ(classes.size(), 1010u);
    for (const auto& [unit, count] : expected) {
        // For WSIntegracaoSafeTrace this lookup creates the missing entry with zeros, which is
        // what the table expects.
        EXPECT_EQ(counted[unit].first, count.first) << unit;
        EXPECT_EQ(counted[unit].second, count.second) << unit;
    }
}

TEST(WebServiceCatalogue, RegistersTheEnumerationsOfEachUnitWithTheirValues) {
    std::map<std::string, std::size_t> enumerations, arrays;
    // The condition picks the map and the index then picks the unit. Whatever is not an
    // enumeration is counted as an array.
    for (const soap::RemotableEntry& e : registered().types.infos())
        ++(e.type->category == soap::TypeCategory::Enumeration ? enumerations : arrays)[e.type->unit];
    EXPECT_EQ(enumerations["WSCTe"], 62u);
    EXPECT_EQ(enumerations["WSMDFe"], 32u);
    EXPECT_EQ(enumerations["WSNFe"], 50u);
    EXPECT_EQ(enumerations["WSCargas"], 91u);
    // Uses count instead of operator[], which would insert the units it asks about.
    EXPECT_EQ(enumerations.count("WSIntegracaoRavex") + enumerations.count("WS_CEP"), 0u);
    EXPECT_EQ(arrays["WSIntegracaoRavex"], 16u);
    EXPECT_EQ(arrays["WS_CEP"], 1u);

    const auto& mdfe = *registered().catalogue.findUnit("WSMDFe");
    const auto* status = mdfe.findType("StatusMDFe");
    ASSERT_TRUE(status);
    EXPECT_EQ(status->namespaceUri, dc("Dominio.Enumeradores"));
    EXPECT_EQ(status->enumValues,
              (std::vector<std::string>{"Todos", "EmDigitacao", "Pendente", "Enviado", "Autorizado", "EmEncerramento",
                                        "Encerrado", "EmCancelamento", "Cancelado", "Rejeicao", "EmitidoContingencia",
                                        "AguardandoCompraValePedagio", "EventoInclusaoMotoristaEnviado"}));
    const auto* retorno = mdfe.findType("TipoDocumentoRetorno");
    EXPECT_EQ(retorno->enumValues, (std::vector<std::string>{"Nenhum", "PDF", "XML", "Todos"}));
    // For this long enumeration only the number of values is compared, not the list.
    EXPECT_EQ(registered().catalogue.findUnit("WSCargas")->findType("TipoIntegracao")->enumValueCount, 117);
    EXPECT_EQ(registered().catalogue.findUnit("WSCTe")->findType("OpcaoSimNao")->enumValues,
              (std::vector<std::string>{"Nao", "Sim", "Todos"}));
}

TEST(WebServiceCatalogue, TellingClassesAreRegisteredUnderTheirXmlNames) {
    const std::string carga = dc("Dominio.ObjetosDeValor.WebService.Carga");
    // The type class has the numbered identifier and the element class the plain one. Both stand
    // for the XML name "NotaFiscal", so looking a class up by its identifier and by its XML name
    // can give different classes.
    const auto type = classNamed("WSNFe", "NotaFiscal3");
    EXPECT_EQ(type.internalName, "NotaFiscal3");
    EXPECT_EQ(type.externalName, "NotaFiscal");
    EXPECT_EQ(type.namespaceUri, carga);
    const auto element = classNamed("WSNFe", "NotaFiscal");
    EXPECT_EQ(element.internalName, "NotaFiscal");
    EXPECT_EQ(element.externalName, "");
    EXPECT_EQ(element.namespaceUri, carga);
    // Compares pointers: the parent must be the very TypeInfo that was registered, not an equal
    // copy.
    EXPECT_EQ(element.type->parent, type.type);
    // A second pair of this kind, in another namespace and with other numbers: NotaFiscal2 is the
    // element class and NotaFiscal4 its type.
    const auto nfe = classNamed("WSNFe", "NotaFiscal4");
    EXPECT_EQ(nfe.namespaceUri, dc("Dominio.ObjetosDeValor.Embarcador.NFe"));
    EXPECT_EQ(classNamed("WSNFe", "NotaFiscal2").type->parent, nfe.type);

    const auto datasets =
        registered().types.findByXmlName("http://tempuri.org/sivirafull/Service.asmx", "ReturnDataset");
    // One XML name leads to two classes, and the lookup returns both in a fixed order. The checks
    // below index the result, so the size has to be right first.
    ASSERT_EQ(datasets.size(), 2u);
    EXPECT_EQ(datasets[0].internalName, "ReturnDataset");
    EXPECT_EQ(datasets[0].externalName, "");
    EXPECT_EQ(datasets[1].internalName, "ReturnDataset2");
    EXPECT_EQ(datasets[1].externalName, "ReturnDataset");

    const auto cep = classNamed("WS_CEP", "CepStruct");
    EXPECT_EQ(cep.namespaceUri, "urn:ActionWebService");
}

TEST(WebServiceCatalogue, ItemNamesOfTheFleetUnitAndOfTheSpelledOutTypes) {
    std::map<std::string, std::vector<std::string>> byUnit;
    // Each entry becomes one line such as "NotaFiscal3.Produtos [ArrayItemName="Produto"]", kept
    // in registration order within its unit.
    for (const soap::ExternalPropName& p : registered().types.externalPropNames())
        byUnit[p.type->unit].push_back(p.type->identifier + "." + p.member + " " + p.externalText);
    // The full list is compared, so an extra item name or a changed order fails too. The larger
    // units further down are only searched for one entry each.
    EXPECT_EQ(byUnit["WSIntegracaoRavex"],
              (std::vector<std::string>{"sgrRetornaReservasCliente.Table [ArrayItemName=\"Table1\"]",
                                        "programacao.destinatarios [ArrayItemName=\"DestinatarioProgramacao\"]",
                                        "ViagemPlanejada.Entregas [ArrayItemName=\"EntregaPlanejada\"]",
                                        "RoteiroViagem.Coordenadas [ArrayItemName=\"CoordenadaRoteiro\"]",
                                        "Anomalia.ItensDevolvidos [ArrayItemName=\"ItemAnomalia\"]",
                                        "RetornoDevolucao.ItensDevolvidos [ArrayItemName=\"ItemDevolucao\"]"}));
    // Asked before anything indexes the map with this unit, since operator[] would create the
    // entry.
    EXPECT_EQ(byUnit.count("WS_CEP"), 0u);
    const auto& nfe = byUnit["WSNFe"];
    EXPECT_NE(std::find(nfe.begin(), nfe.end(), "NotaFiscal3.Produtos [ArrayItemName=\"Produto\"]"), nfe.end());
    const auto& cargas = byUnit["WSCargas"];
    EXPECT_NE(
        std::find(cargas.begin(), cargas.end(), "RetornoOfArrayOfstringuHEDJ7Dj2.Objeto [ArrayItemName=\"string\"]"),
        cargas.end());
}

TEST(WebServiceCatalogue, DeclarationsComeInRegistrationOrder) {
    for (const UnitCatalogue& unit : registered().catalogue.units()) {
        // Starts empty for each unit, so a parent declared in another unit does not count.
        std::set<const soap::TypeInfo*> seen;
        const soap::TypeInfo* lastClass = nullptr;
        // True while the last declaration was a class or an item name that belongs to it, the only
        // places where an item name may follow.
        bool afterClassOrItemName = false;
        for (const TypeDeclaration& d : unit.declarations) {
            // Leaves the state as it is, so several item names in a row can belong to the same
            // class.
            if (d.kind == TypeDeclaration::ItemName) {
                EXPECT_TRUE(afterClassOrItemName && d.type == lastClass) << unit.name << " " << d.member;
                continue;
            }
            // A parent has to be declared before the class that derives from it, because
            // registration follows this order.
            if (d.type->parent) {
                EXPECT_TRUE(seen.count(d.type->parent)) << unit.name << " " << d.type->identifier;
            }
            seen.insert(d.type);
            // Any other kind of declaration resets the class, so an item name after an enumeration
            // fails even if its class came just before that.
            lastClass = d.kind == TypeDeclaration::Class ? d.type : nullptr;
            afterClassOrItemName = lastClass != nullptr;
        }
    }
}

TEST(WebServiceCatalogue, NamespaceRootsAreSettings) {
    NamespaceRoots roots;
    roots.dataContractRoot = "https://contratos.exemplo";
    roots.targetRoot = "https://tms.exemplo";
    roots.fleetRoot = "https://frota.exemplo";
    roots.customerSegment = "Frigorifico";
    const Catalogue catalogue(roots);
    // Separate registries keep these namespaces out of the shared ones that the other tests read.
    soap::InvokableRegistry interfaces;
    soap::RemotableRegistry types;
    registerCatalogue(catalogue, interfaces, types);
    EXPECT_EQ(interfaces.find("ICargas")->namespaceUri, "https://tms.exemplo/");
    EXPECT_EQ(interfaces.find("SiviraFullWebServiceSoap")->namespaceUri,
              "https://frota.exemplo/sivirafull/Service.asmx");
    // Stage2 shows two settings at once: dataContractRoot starts its namespace and customerSegment
    // ends it.
    const auto* stage = catalogue.findUnit("WSCargas")->findType("Stage2");
    ASSERT_TRUE(stage);
    EXPECT_EQ(stage->namespaceUri,
              "https://contratos.exemplo/2004/07/Dominio.ObjetosDeValor.WebService.Rest.Frigorifico");
    EXPECT_EQ(interfaces.find("ICTe")->findMethod("BuscarCTes")->params.back().namespaceText,
              "[Namespace=\"https://contratos.exemplo/2004/07/SGT.WebService\"]");
}

TEST(WebServiceCatalogue, RegistrationAtLoadRunsOnceIntoTheModulesRegistries) {
    // Fills the registries of the module, which are separate from those in registered(). The
    // second call must change nothing.
    registerAtLoad();
    registerAtLoad();
    ASSERT_TRUE(moduleCatalogue());
    // The same sizes as after a single registerCatalogue, so entries added by the second call
    // would show here.
    EXPECT_EQ(soap::InvRegistry().size(), 9u);
    EXPECT_EQ(soap::RemClassRegistry().classes().size(), 1010u);
    EXPECT_EQ(soap::RemClassRegistry().externalPropNames().size(), registered().types.externalPropNames().size());
    EXPECT_GT(registrationCost().elapsed.count(), 0);
}

TEST(WebServiceCatalogue, MarksTheClassesWhoseMembersItDoesNotAllName) {
    // In the TMS units the members of NotaFiscal, Protocolos and the envelope
    // types are catalogued, the others' not.
    for (const char* unit : {"WSCTe", "WSMDFe", "WSNFe", "WSCargas"})
        for (const soap::TypeInfo& t : registered().catalogue.findUnit(unit)->types) {
            if (t.category != soap::TypeCategory::Class) continue;
            // An element class is judged by its parent's members, since it declares the same XML
            // type. In these units a member list is either complete or empty, so a list with
            // entries means that all members are named.
            const soap::TypeInfo& type = t.parent ? *t.parent : t;
            EXPECT_EQ(t.allMembersCatalogued(), !type.members.empty()) << unit << " " << t.identifier;
        }
    const auto& fleet = *registered().catalogue.findUnit("WSIntegracaoRavex");
    // The rule of the TMS units does not hold here: Viagem has a member in its list and is still
    // incomplete, so a filled list alone proves nothing.
    EXPECT_FALSE(fleet.findType("Viagem")->allMembersCatalogued());  // 32 members, one of them catalogued
    EXPECT_EQ(fleet.findType("Viagem")->members.size(), 1u);
    EXPECT_FALSE(fleet.findType("Table1")->allMembersCatalogued());
    for (const char* complete : {"Retorno2", "Retorno", "programacao", "CoordenadaRoteiro", "ReturnDataset2"})
        EXPECT_TRUE(fleet.findType(complete)->allMembersCatalogued()) << complete;
    EXPECT_TRUE(registered().catalogue.findUnit("WS_CEP")->findType("CepStruct")->allMembersCatalogued());
}

TEST(WebServiceCatalogue, DescribesEachInterfacesBindingAndSharesThePlainHttpOperations) {
    // The names must exist in the catalogue, because the loop dereferences what findInterface
    // returns.
    const std::map<std::string, Binding> bindings = {
        {"ICTe", Binding::SoapDocument},
        {"IMDFe", Binding::SoapDocument},
        {"INFe", Binding::SoapDocument},
        {"ICargas", Binding::SoapDocument},
        {"SiviraFullWebServiceSoap", Binding::SoapDocument},
        {"SiviraFullWebServiceHttpGet", Binding::HttpGet},
        {"SiviraFullWebServiceHttpPost", Binding::HttpPost},
        {"IKXWCep", Binding::SoapRpc},
        {"LeitorCarnesWS", Binding::SoapDocument},
    };
    for (const auto& [name, binding] : bindings) {
        // The binding is stored with the interface's declaration in the catalogue, not with the
        // interface description, hence the second lookup.
        const auto* declaration = registered().catalogue.declarationOf(*registered().catalogue.findInterface(name));
        ASSERT_TRUE(declaration) << name;
        EXPECT_EQ(declaration->binding, binding) << name;
    }
    const auto* get = registered().catalogue.findInterface("SiviraFullWebServiceHttpGet");
    const auto* post = registered().catalogue.findInterface("SiviraFullWebServiceHttpPost");
    // The two interfaces are walked side by side by index, so their operations must match in
    // number and in order.
    ASSERT_EQ(post->operations.size(), get->operations.size());
    for (std::size_t i = 0; i < get->operations.size(); ++i) {
        const soap::OperationInfo &g = get->operations[i], &p = post->operations[i];
        EXPECT_EQ(p.name, g.name);
        // Compares pointers, so both interfaces must refer to one shared type and not to two
        // alike.
        EXPECT_EQ(p.result.type, g.result.type) << g.name;
        ASSERT_EQ(p.params.size(), g.params.size()) << g.name;
        for (std::size_t k = 0; k < g.params.size(); ++k) {
            EXPECT_EQ(p.params[k].name, g.params[k].name);
            EXPECT_EQ(p.params[k].kind, soap::ValueKind::String) << "every plain-HTTP parameter is a string";
        }
        // The result type is examined only for operations that return something. It must be an
        // element class, recognised by its parent, or an array; a plain type class would fail.
        if (g.hasResult) {
            EXPECT_TRUE(g.result.type->parent || g.result.type->category == soap::TypeCategory::Array) << g.name;
        }
    }
}
