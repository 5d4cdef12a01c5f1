// The spelled-out data-contract classes: their members, flags and ownership.
#include "webservices/contracts.h"
#include "webservices/registration.h"

#include <gtest/gtest.h>

using namespace webservices;

namespace {
// Lists the names in index order, which lets the tests compare order as well as content. Inherited
// members are included, since the walk goes through memberCount() and not through the members of
// the type description.
std::vector<std::string> memberNames(const soap::DataObject& o) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < o.memberCount(); ++i) names.push_back(o.member(i).name);
    return names;
}

// The destructors below write through this pointer without a check. It must point to a live vector
// before the first tracked object dies and until the last one has.
std::vector<std::string>* destroyed = nullptr;
// Stands in for a contract object of the given type and appends its label to the log when
// destroyed, so a test can read the order of destruction and see what is still alive.
struct Tracked : soap::DataObject {
    Tracked(const soap::TypeInfo& t, std::string label) : DataObject(t), label(std::move(label)) {}
    ~Tracked() override { destroyed->push_back(label); }
    std::string label;
};
// The same logging for a decimal member. The amount is arbitrary, as only the label is examined.
struct TrackedDecimal : soap::TXSDecimal {
    explicit TrackedDecimal(std::string label) : TXSDecimal("1.5"), label(std::move(label)) {}
    ~TrackedDecimal() override { destroyed->push_back(label); }
    std::string label;
};
struct TrackedDateTime : soap::TXSDateTime {
    explicit TrackedDateTime(std::string label) : label(std::move(label)) {}
    ~TrackedDateTime() override { destroyed->push_back(label); }
    std::string label;
};
}  // namespace

TEST(NotaFiscal3, HasTheFifteenOptionalMembersInOrder) {
    const WSNFe::NotaFiscal3 nota;
    EXPECT_EQ(nota.typeInfo().identifier, "NotaFiscal3");
    EXPECT_EQ(memberNames(nota),
              (std::vector<std::string>{"Chave", "DataEmissao", "Destinatario", "Emitente", "Numero", "Peso",
                                        "PossuiCTe", "PossuiNFS", "PossuiNFSManual", "Produtos", "Serie",
                                        "TipoOperacaoNotaFiscal", "Valor", "ValorFrete", "Volumes"}));
    // Optional members start out unstored, and reading one gives a default: zero, an empty text, a
    // null pointer or an empty list, as checked below.
    for (std::size_t i = 0; i < nota.memberCount(); ++i) {
        EXPECT_TRUE(nota.member(i).optional) << nota.member(i).name;
        EXPECT_FALSE(nota.isStored(i)) << nota.member(i).name;
    }
    EXPECT_EQ(nota.member(WSNFe::NotaFiscal3::kDestinatario).type->identifier, "Pessoa2");
    EXPECT_EQ(nota.member(WSNFe::NotaFiscal3::kProdutos).type->itemType->identifier, "Produto2");
    EXPECT_EQ(nota.Numero(), 0);
    EXPECT_EQ(nota.Chave(), "");
    EXPECT_EQ(nota.Peso(), nullptr);
    EXPECT_EQ(nota.Emitente(), nullptr);
    EXPECT_TRUE(nota.Produtos().empty());

    const WSNFe::NotaFiscal element;  // the element class adds nothing
    EXPECT_EQ(element.typeInfo().identifier, "NotaFiscal");
    // The description lists only the members a class adds itself, so it is empty here, while
    // memberCount() on the instance still covers the fifteen inherited ones.
    EXPECT_TRUE(element.typeInfo().members.empty());
    EXPECT_EQ(memberNames(element), memberNames(nota));
}

// Whether a member is stored depends on its having been assigned, not on the value. If zero,
// false, empty or null counted as absent, such values would be lost from the messages.
TEST(NotaFiscal3, EmptyZeroFalseAndNullAssignmentsAreStored) {
    WSNFe::NotaFiscal3 nota;
    nota.SetChave("");
    nota.SetNumero(0);
    nota.SetPossuiCTe(false);
    // The setter hands back the object it replaces, which is null here because nothing was held
    // before.
    EXPECT_EQ(nota.SetPeso(nullptr), nullptr);
    (void)nota.SetProdutos({});
    nota.SetTipoOperacaoNotaFiscal("Entrada");
    EXPECT_TRUE(nota.IsChaveStored());
    EXPECT_TRUE(nota.IsNumeroStored());
    EXPECT_TRUE(nota.IsPossuiCTeStored());
    EXPECT_TRUE(nota.IsPesoStored());
    EXPECT_TRUE(nota.IsProdutosStored());
    EXPECT_TRUE(nota.IsTipoOperacaoNotaFiscalStored());
    EXPECT_FALSE(nota.IsPossuiNFSStored());
    EXPECT_FALSE(nota.IsVolumesStored());
    EXPECT_FALSE(nota.IsValorStored());
    // An enumeration setter refuses a text outside its list of values by throwing, where a plain
    // text setter would accept it.
    EXPECT_THROW(nota.SetTipoOperacaoNotaFiscal("Devolucao"), std::invalid_argument);
}

TEST(NotaFiscal3, DestroysProductsThenItsObjectsInDeclarationOrder) {
    std::vector<std::string> log;
    destroyed = &log;
    // The members below are assigned in the reverse of their declaration order, so the expected
    // log can only come from the order in the destructor and not from the order of the calls.
    auto nota = std::make_unique<WSNFe::NotaFiscal3>();
    const soap::TypeInfo& pessoa = *nota->member(WSNFe::NotaFiscal3::kEmitente).type;
    const soap::TypeInfo& produto = *nota->member(WSNFe::NotaFiscal3::kProdutos).type->itemType;
    (void)nota->SetValorFrete(std::make_unique<TrackedDecimal>("ValorFrete"));
    (void)nota->SetValor(std::make_unique<TrackedDecimal>("Valor"));
    (void)nota->SetPeso(std::make_unique<TrackedDecimal>("Peso"));
    (void)nota->SetEmitente(std::make_unique<Tracked>(pessoa, "Emitente"));
    (void)nota->SetDestinatario(std::make_unique<Tracked>(pessoa, "Destinatario"));
    (void)nota->SetDataEmissao(std::make_unique<TrackedDateTime>("DataEmissao"));
    soap::ObjectList produtos;
    produtos.push_back(std::make_unique<Tracked>(produto, "Produto 1"));
    // A null item in the middle must be passed over on destruction. It leaves no entry, so the log
    // goes straight from Produto 1 to Produto 3.
    produtos.push_back(nullptr);
    produtos.push_back(std::make_unique<Tracked>(produto, "Produto 3"));
    (void)nota->SetProdutos(std::move(produtos));
    // A replaced object goes back to its holder, alive.
    std::unique_ptr<soap::DataObject> firstEmitente =
        nota->SetEmitente(std::make_unique<Tracked>(pessoa, "Emitente 2"));
    // Ownership of the first Emitente has moved to this pointer. Destroying nota therefore logs
    // only Emitente 2, and the first one appears in the log after its own reset below.
    ASSERT_TRUE(firstEmitente);
    nota.reset();
    EXPECT_EQ(log, (std::vector<std::string>{"Produto 1", "Produto 3", "DataEmissao", "Destinatario", "Emitente 2",
                                             "Peso", "Valor", "ValorFrete"}));
    firstEmitente.reset();
    EXPECT_EQ(log.back(), "Emitente");
    // The log is a local of this test, so the pointer is cleared before it can dangle.
    destroyed = nullptr;
}

// The class is shared between units and takes the unit's name to find its description. The members
// must match in each of the three, and a unit that does not carry the type makes the constructor
// throw.
TEST(Protocolos, IsTheSameTypeInEveryTmsUnitThatCarriesIt) {
    for (const char* unit : {"WSCTe", "WSNFe", "WSCargas"}) {
        Protocolos p(unit);
        EXPECT_EQ(memberNames(p),
                  (std::vector<std::string>{"Destinatario", "ParametroIdentificacaoCliente", "RastreamentoPedido",
                                            "Remetente", "protocoloIntegracaoCarga", "protocoloIntegracaoPedido"}))
            << unit;
        p.SetprotocoloIntegracaoCarga(0);
        EXPECT_TRUE(p.IsprotocoloIntegracaoCargaStored());
        EXPECT_FALSE(p.IsprotocoloIntegracaoPedidoStored());
    }
    EXPECT_THROW(Protocolos("WSMDFe"), std::invalid_argument);
}

TEST(Envelopes, EveryRetornoOfAndPaginacaoOfTypeHasItsShape) {
    registerAtLoad();
    std::size_t retornos = 0, paginas = 0;
    for (const UnitCatalogue& unit : moduleCatalogue()->units())
        for (const soap::TypeInfo& t : unit.types) {
            // Only classes without a parent are counted, so a class derived from an envelope type
            // does not add to the totals.
            if (t.parent || t.category != soap::TypeCategory::Class) continue;
            // Calling rfind with position 0 tests for a prefix: it can match only at the start of
            // the name.
            if (t.xmlName.rfind("RetornoOf", 0) == 0) {
                // The constructor checks the description against the shape the class expects and
                // throws if it differs, so building the object is the whole test.
                EXPECT_NO_THROW(RetornoOf{t}) << t.qualifiedName();
                ++retornos;
            } else if (t.xmlName.rfind("PaginacaoOf", 0) == 0) {
                EXPECT_NO_THROW(PaginacaoOf{t}) << t.qualifiedName();
                ++paginas;
            }
        }
    // One per unit that carries each envelope type of "SGT.WebService".
    EXPECT_EQ(retornos, 59u);
    EXPECT_EQ(paginas, 21u);

    RetornoOf r("WSCTe", "RetornoOfPaginacaoOfCTepIzbOyUQ51p1vPsU");
    EXPECT_EQ(r.member(RetornoOf::kObjeto).type->xmlName, "PaginacaoOfCTepIzbOyUQ");
    r.SetStatus(false);
    EXPECT_TRUE(r.IsStatusStored());
    EXPECT_FALSE(r.IsObjetoStored());
    PaginacaoOf page("WSCargas", "PaginacaoOfint");
    EXPECT_EQ(page.member(PaginacaoOf::kItens).type->itemName, "int");
    // Protocolos exists in WSCTe, so this is refused for its shape and not for an unknown name.
    EXPECT_THROW(RetornoOf("WSCTe", "Protocolos"), std::invalid_argument);
}

TEST(FleetContracts, ValueMembersAreRequiredAndTextsOptional) {
    WSIntegracaoRavex::Retorno2 retorno;
    // A required member counts as stored from construction on, without any assignment; an optional
    // text only once it has been set, even to an empty one.
    EXPECT_TRUE(retorno.IsIdStored());
    EXPECT_FALSE(retorno.IsMensagemStored());
    retorno.SetMensagem("");
    EXPECT_TRUE(retorno.IsMensagemStored());
    WSIntegracaoRavex::StatusVeiculo2 status;
    EXPECT_TRUE(status.IsCodigoStatusStored());
    EXPECT_FALSE(status.IsPlacaStored());
    WSIntegracaoRavex::CoordenadaRoteiro c;
    EXPECT_TRUE(c.IsLatitudeStored());  // decimals are required in the fleet unit
    // Being stored does not mean holding an object: a required decimal is stored and null until it
    // is assigned.
    EXPECT_EQ(c.Latitude(), nullptr);
    // The flag selects a second description with the same XML name, so the two can be told apart
    // only by their identifier.
    WSIntegracaoRavex::ReturnDataset a, b(true);
    EXPECT_EQ(a.typeInfo().xmlName, b.typeInfo().xmlName);
    EXPECT_NE(a.typeInfo().identifier, b.typeInfo().identifier);
    EXPECT_TRUE(a.IsschemaStored());
    WSIntegracaoRavex::sgrCancelaProgramacaoResult2 cancel;
    EXPECT_EQ(memberNames(cancel), (std::vector<std::string>{"Codigo", "Mensagem"}));
}

TEST(CepStruct, HasSixRequiredWideStrings) {
    WS_CEP::CepStruct cep;
    EXPECT_EQ(memberNames(cep),
              (std::vector<std::string>{"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"}));
    for (std::size_t i = 0; i < cep.memberCount(); ++i) {
        EXPECT_EQ(cep.member(i).kind, soap::ValueKind::WideString);
        EXPECT_TRUE(cep.isStored(i));
    }
    cep.Setcep("88000-000");
    EXPECT_EQ(cep.cep(), "88000-000");
}

TEST(ContractFactory, GivesTheSpelledOutClassOfADescription) {
    registerAtLoad();
    const soap::TypeInfo& nota = typeClass("WSNFe", "NotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga");
    // The temporary object lives until the end of the full expression, which is long enough for
    // the cast to be tested.
    EXPECT_TRUE(dynamic_cast<WSNFe::NotaFiscal3*>(soap::createObject(nota).get()));
    EXPECT_TRUE(dynamic_cast<WSNFe::NotaFiscal*>(soap::createObject(elementClassOf(nota)).get()));
    const soap::TypeInfo& pessoa = typeClass("WSNFe", "Pessoa", "Dominio.ObjetosDeValor.Embarcador.Pessoas");
    // Pessoa has no class of its own here. Comparing typeid demands exactly DataObject, whereas a
    // dynamic_cast would accept a derived class too.
    const auto plain = soap::createObject(pessoa);
    EXPECT_EQ(typeid(*plain), typeid(soap::DataObject));
}
