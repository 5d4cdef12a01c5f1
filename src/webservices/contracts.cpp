/*
 * Ties the spelled-out contract classes to the catalogue's type descriptions. A constructor finds
 * its TypeInfo by identifier, by XML name and namespace, or by envelope prefix, has checkedShape
 * compare the member names, and passes the description to DataObject, so that the Member indices
 * in the header match it. createContract works the other way round: given a description, it picks
 * the class to build. The lookups hand out references into the module's catalogue, not copies, and
 * some later tests compare those addresses.
 */
#include "webservices/contracts.h"

#include "webservices/registration.h"

#include <stdexcept>
#include <string>

namespace webservices {

using soap::TypeInfo;

namespace {

// Registration is requested on each call, before the catalogue is fetched, so a contract can be
// constructed without any setup by the caller. A catalogue that is still null afterwards becomes a
// runtime_error here rather than a null dereference in the lookups.
const Catalogue& catalogue() {
    registerAtLoad();
    const Catalogue* c = moduleCatalogue();
    if (!c) throw std::runtime_error("the web-service catalogue could not be read");
    return *c;
}

const UnitCatalogue& unitNamed(const char* unit) {
    const UnitCatalogue* u = catalogue().findUnit(unit);
    if (!u) throw std::invalid_argument(std::string("there is no web-service unit ") + unit);
    return *u;
}

// Identifiers are unique within a unit, so this lookup needs no namespace or parent test, unlike
// typeClass, which searches by XML name.
const TypeInfo& typeNamed(const char* unit, const char* identifier) {
    const TypeInfo* t = unitNamed(unit).findType(identifier);
    if (!t) throw std::invalid_argument(std::string(unit) + " has no type " + identifier);
    return *t;
}

// A class whose members must be exactly those the spelled-out class names.
const TypeInfo& checkedShape(const TypeInfo& cls, std::initializer_list<const char*> members) {
    // Order counts as well as content, because the Member enums are positions in this list. For
    // sgrCancelaProgramacaoResult2 a description listing Mensagem before Codigo has the right size
    // but fails at i = 0. Member types are not compared.
    const auto all = cls.allMembers();
    bool same = cls.category == soap::TypeCategory::Class && all.size() == members.size();
    std::size_t i = 0;
    // Once same is false the && skips all[i++], so a description with fewer members than the list
    // is not read past its end.
    for (const char* name : members) same = same && all[i++]->name == name;
    if (!same) throw std::invalid_argument(cls.qualifiedName() + " does not have the members of its contract class");
    return cls;
}

// Finds a type class by its full XML name in the envelope namespace. The prefix test on shape
// makes a RetornoOf refuse a PaginacaoOf name even when the unit has that type; the parent test
// passes over element classes.
const TypeInfo& envelope(const char* unit, const char* xmlName, const char* shape) {
    const UnitCatalogue& u = unitNamed(unit);
    const std::string ns = catalogue().roots().serviceEnvelopeNamespace();
    for (const TypeInfo& t : u.types)
        if (t.xmlName == xmlName && t.namespaceUri == ns && !t.parent && t.category == soap::TypeCategory::Class &&
            t.xmlName.rfind(shape, 0) == 0)
            return t;
    throw std::invalid_argument(std::string(unit) + " has no " + shape + " type " + xmlName);
}

// Applies envelope's tests to a description already in hand. The category is not tested because
// createContract has turned away anything but classes before calling this.
bool isEnvelope(const TypeInfo& cls, const char* shape) {
    return !cls.parent && cls.xmlName.rfind(shape, 0) == 0 &&
           cls.namespaceUri == catalogue().roots().serviceEnvelopeNamespace();
}

}  // namespace

// A type class and its element class can share XML name and namespace, so the null parent is what
// singles out the type class. Throws std::invalid_argument when nothing matches.
const TypeInfo& typeClass(const char* unit, const char* xmlName, const char* dottedNamespace) {
    const std::string ns = catalogue().roots().dataContract(dottedNamespace);
    for (const TypeInfo& t : unitNamed(unit).types)
        if (t.xmlName == xmlName && t.namespaceUri == ns && !t.parent && t.category == soap::TypeCategory::Class)
            return t;
    throw std::invalid_argument(std::string(unit) + " has no type " + xmlName + " in " + dottedNamespace);
}

// Matches the parent by address, so the argument must be the catalogue's own TypeInfo; a copy with
// equal contents would find nothing and throw.
const TypeInfo& elementClassOf(const TypeInfo& type) {
    for (const TypeInfo& t : unitNamed(type.unit.c_str()).types)
        if (t.parent == &type) return t;
    throw std::invalid_argument(type.qualifiedName() + " has no element class");
}

namespace WSNFe {
namespace {
const TypeInfo& notaFiscal3() {
    return checkedShape(
        typeClass("WSNFe", "NotaFiscal", "Dominio.ObjetosDeValor.WebService.Carga"),
        {"Chave", "DataEmissao", "Destinatario", "Emitente", "Numero", "Peso", "PossuiCTe", "PossuiNFS",
         "PossuiNFSManual", "Produtos", "Serie", "TipoOperacaoNotaFiscal", "Valor", "ValorFrete", "Volumes"});
}
}  // namespace
NotaFiscal3::NotaFiscal3() : DataObject(notaFiscal3()) {}
// The shape check runs on the type class, inside notaFiscal3(); the element class found from it
// then goes to the protected constructor without a check of its own.
NotaFiscal::NotaFiscal() : NotaFiscal3(elementClassOf(notaFiscal3())) {}
}  // namespace WSNFe

Protocolos::Protocolos(const char* unit)
        : DataObject(checkedShape(typeClass(unit, "Protocolos", "Dominio.ObjetosDeValor.WebService.Carga"),
                                  {"Destinatario", "ParametroIdentificacaoCliente", "RastreamentoPedido", "Remetente",
                                   "protocoloIntegracaoCarga", "protocoloIntegracaoPedido"})) {}

RetornoOf::RetornoOf(const char* unit, const char* xmlName) : RetornoOf(envelope(unit, xmlName, "RetornoOf")) {}
// Checks the five member names but not the XML name or namespace, which the callers here have
// tested beforehand through envelope or isEnvelope.
RetornoOf::RetornoOf(const TypeInfo& cls)
        : DataObject(checkedShape(cls, {"CodigoMensagem", "DataRetorno", "Mensagem", "Objeto", "Status"})) {}

PaginacaoOf::PaginacaoOf(const char* unit, const char* xmlName) : PaginacaoOf(envelope(unit, xmlName, "PaginacaoOf")) {}
PaginacaoOf::PaginacaoOf(const TypeInfo& cls) : DataObject(checkedShape(cls, {"Itens", "NumeroTotalDeRegistro"})) {}

namespace WSIntegracaoRavex {
Retorno2::Retorno2()
        : DataObject(checkedShape(typeNamed("WSIntegracaoRavex", "Retorno2"), {"Id", "Mensagem", "Identificador"})) {}
StatusVeiculo2::StatusVeiculo2()
        : DataObject(
              checkedShape(typeNamed("WSIntegracaoRavex", "StatusVeiculo2"), {"Placa", "Status", "CodigoStatus"})) {}
sgrCancelaProgramacaoResult2::sgrCancelaProgramacaoResult2()
        : DataObject(
              checkedShape(typeNamed("WSIntegracaoRavex", "sgrCancelaProgramacaoResult2"), {"Codigo", "Mensagem"})) {}
CoordenadaRoteiro::CoordenadaRoteiro()
        : DataObject(
              checkedShape(typeNamed("WSIntegracaoRavex", "CoordenadaRoteiro"), {"Latitude", "Longitude", "Orderm"})) {}
ReturnDataset::ReturnDataset(bool second)
        : DataObject(
              checkedShape(typeNamed("WSIntegracaoRavex", second ? "ReturnDataset2" : "ReturnDataset"), {"schema"})) {}
}  // namespace WSIntegracaoRavex

namespace WS_CEP {
CepStruct::CepStruct()
        : DataObject(checkedShape(typeNamed("WS_CEP", "CepStruct"),
                                  {"cod_munic", "cep", "endereco", "uf", "nome_munic", "bairro"})) {}
}  // namespace WS_CEP

// Reads moduleCatalogue() directly, so it does not start registration itself and returns null
// while there is no catalogue. Null also means that no spelled-out class fits. A matching name
// with different members is another case: the constructor's checkedShape throws.
std::unique_ptr<soap::DataObject> createContract(const TypeInfo& cls) {
    const Catalogue* c = moduleCatalogue();
    if (!c || cls.category != soap::TypeCategory::Class) return nullptr;
    const UnitCatalogue* unit = c->findUnit(cls.unit);
    // Compares addresses, since a description from elsewhere may carry the same unit and
    // identifier while the constructors below look up the catalogue's own entry.
    if (!unit || unit->findType(cls.identifier) != &cls) return nullptr;  // not the module's own description
    const std::string carga = c->roots().dataContract("Dominio.ObjetosDeValor.WebService.Carga");
    // Type class and element class both pass this test; a non-null parent selects NotaFiscal, a
    // null one NotaFiscal3.
    if (cls.unit == "WSNFe" && cls.xmlName == "NotaFiscal" && cls.namespaceUri == carga)
        return cls.parent ? std::unique_ptr<soap::DataObject>(std::make_unique<WSNFe::NotaFiscal>())
                          : std::make_unique<WSNFe::NotaFiscal3>();
    // The constructor gets the unit's name because the type exists in several units and must be
    // looked up in the one cls came from.
    if (cls.xmlName == "Protocolos" && cls.namespaceUri == carga && !cls.parent)
        return std::make_unique<Protocolos>(cls.unit.c_str());
    // Envelopes are built on cls itself, so one class serves any payload name after the prefix.
    if (isEnvelope(cls, "RetornoOf")) return std::make_unique<RetornoOf>(cls);
    if (isEnvelope(cls, "PaginacaoOf")) return std::make_unique<PaginacaoOf>(cls);
    if (cls.unit == "WSIntegracaoRavex") {
        using namespace WSIntegracaoRavex;
        if (cls.identifier == "Retorno2") return std::make_unique<Retorno2>();
        if (cls.identifier == "StatusVeiculo2") return std::make_unique<StatusVeiculo2>();
        if (cls.identifier == "sgrCancelaProgramacaoResult2") return std::make_unique<sgrCancelaProgramacaoResult2>();
        if (cls.identifier == "CoordenadaRoteiro") return std::make_unique<CoordenadaRoteiro>();
        // Both identifiers map to one class; the comparison result becomes its second flag, which
        // selects the same description again.
        if (cls.identifier == "ReturnDataset" || cls.identifier == "ReturnDataset2")
            return std::make_unique<ReturnDataset>(cls.identifier == "ReturnDataset2");
    }
    if (cls.unit == "WS_CEP" && cls.identifier == "CepStruct") return std::make_unique<WS_CEP::CepStruct>();
    return nullptr;
}

}  // namespace webservices
