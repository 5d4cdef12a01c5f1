/*
 * Gives typed access to data-contract objects whose values live in the DataObject base. In each
 * class the Member enum numbers the members in the order of the catalogue description, and the
 * accessors pass that number to the base accessor for the member's kind. The constructors check
 * the names and their order against the description, so enum, name list in contracts.cpp and
 * catalogue text have to change together. The kinds are not checked there: choosing text, integer,
 * boolean or object access to suit the catalogue's type is up to this header.
 */
#pragma once
#include "platform/soap/data_object.h"

#include <memory>

// The data-contract classes spelled out member by member, each over the
// catalogue's description of its type class (the same description every
// other catalogued type is served by). For each member M: M() reads it;
// SetM() stores it and, for an optional member, sets its presence flag;
// IsMStored() is the stored predicate. Owned objects are handed over as
// unique_ptr; a setter hands back the object the member held before.
namespace webservices {

// The type class of an XML name in a data-contract namespace (dotted name)
// of a unit; registers the catalogue first when that has not happened.
const soap::TypeInfo& typeClass(const char* unit, const char* xmlName, const char* dottedNamespace);
// The element class derived from a type class.
const soap::TypeInfo& elementClassOf(const soap::TypeInfo& typeClass);

// Creates the spelled-out class of a description when there is one, else
// a plain data object (installed as the runtime's object factory).
std::unique_ptr<soap::DataObject> createContract(const soap::TypeInfo& cls);

namespace WSNFe {

// NotaFiscal of "Dominio.ObjetosDeValor.WebService.Carga": fifteen optional members.
class NotaFiscal3 : public soap::DataObject {
public:
    // Positions in the description's member list, counted from 0: kChave is 0, kPeso 5, kVolumes
    // 14. Inserting a value in the middle shifts those after it, so the name list in notaFiscal3()
    // must get the same insertion.
    enum Member {
        kChave,
        kDataEmissao,
        kDestinatario,
        kEmitente,
        kNumero,
        kPeso,
        kPossuiCTe,
        kPossuiNFS,
        kPossuiNFSManual,
        kProdutos,
        kSerie,
        kTipoOperacaoNotaFiscal,
        kValor,
        kValorFrete,
        kVolumes,
    };
    // Looks the description up in the WSNFe unit and throws std::invalid_argument when the type is
    // absent or its member names differ.
    NotaFiscal3();

    // The plain value alone does not tell an absent member from one holding an empty string;
    // IsChaveStored answers that.
    QString Chave() const { return text(kChave); }
    void SetChave(const QString& v) { setText(kChave, v); }
    bool IsChaveStored() const { return isStored(kChave); }
    // The pointer is borrowed: the contract object keeps ownership, so callers must not delete it.
    soap::TXSDateTime* DataEmissao() const { return objectAs<soap::TXSDateTime>(kDataEmissao); }
    // Ownership moves both ways. If the caller drops the returned unique_ptr, the previous object
    // is destroyed at once, and pointers obtained earlier from DataEmissao() dangle.
    std::unique_ptr<soap::TXSDateTime> SetDataEmissao(std::unique_ptr<soap::TXSDateTime> v) {
        return replaceObject(kDataEmissao, std::move(v));
    }
    bool IsDataEmissaoStored() const { return isStored(kDataEmissao); }
    // Typed as the general DataObject because this header has no spelled-out class for it; its own
    // members are reached through the base accessors.
    soap::DataObject* Destinatario() const { return objectAs<soap::DataObject>(kDestinatario); }
    std::unique_ptr<soap::DataObject> SetDestinatario(std::unique_ptr<soap::DataObject> v) {
        return replaceObject(kDestinatario, std::move(v));
    }
    bool IsDestinatarioStored() const { return isStored(kDestinatario); }
    soap::DataObject* Emitente() const { return objectAs<soap::DataObject>(kEmitente); }
    std::unique_ptr<soap::DataObject> SetEmitente(std::unique_ptr<soap::DataObject> v) {
        return replaceObject(kEmitente, std::move(v));
    }
    bool IsEmitenteStored() const { return isStored(kEmitente); }
    // The integer accessor is shared by the integer members of these classes; the cast brings its
    // result to the 32 bits that SetNumero accepts.
    qint32 Numero() const { return qint32(integer(kNumero)); }
    void SetNumero(qint32 v) { setInteger(kNumero, v); }
    bool IsNumeroStored() const { return isStored(kNumero); }
    // Decimals are held as objects, not as double, so they follow the borrowed-pointer and
    // hand-back rules of DataEmissao.
    soap::TXSDecimal* Peso() const { return objectAs<soap::TXSDecimal>(kPeso); }
    std::unique_ptr<soap::TXSDecimal> SetPeso(std::unique_ptr<soap::TXSDecimal> v) {
        return replaceObject(kPeso, std::move(v));
    }
    bool IsPesoStored() const { return isStored(kPeso); }
    bool PossuiCTe() const { return boolean(kPossuiCTe); }
    void SetPossuiCTe(bool v) { setBoolean(kPossuiCTe, v); }
    bool IsPossuiCTeStored() const { return isStored(kPossuiCTe); }
    bool PossuiNFS() const { return boolean(kPossuiNFS); }
    void SetPossuiNFS(bool v) { setBoolean(kPossuiNFS, v); }
    bool IsPossuiNFSStored() const { return isStored(kPossuiNFS); }
    bool PossuiNFSManual() const { return boolean(kPossuiNFSManual); }
    void SetPossuiNFSManual(bool v) { setBoolean(kPossuiNFSManual, v); }
    bool IsPossuiNFSManualStored() const { return isStored(kPossuiNFSManual); }
    // Returns a reference to the list inside the object, not a copy. Take a copy if the contents
    // are needed after SetProdutos or after the object is gone.
    const soap::ObjectList& Produtos() const { return items(kProdutos); }
    // Takes the new list by value and moves it in; the list held before comes back to the caller,
    // as with single objects.
    soap::ObjectList SetProdutos(soap::ObjectList v) { return setItems(kProdutos, std::move(v)); }
    bool IsProdutosStored() const { return isStored(kProdutos); }
    QString Serie() const { return text(kSerie); }
    void SetSerie(const QString& v) { setText(kSerie, v); }
    bool IsSerieStored() const { return isStored(kSerie); }
    // Enumeration values are read and set by name, not by ordinal, so callers do not depend on the
    // order of the values in the catalogue.
    QString TipoOperacaoNotaFiscal() const { return enumName(kTipoOperacaoNotaFiscal); }
    void SetTipoOperacaoNotaFiscal(const QString& v) { setEnumName(kTipoOperacaoNotaFiscal, v); }
    bool IsTipoOperacaoNotaFiscalStored() const { return isStored(kTipoOperacaoNotaFiscal); }
    soap::TXSDecimal* Valor() const { return objectAs<soap::TXSDecimal>(kValor); }
    std::unique_ptr<soap::TXSDecimal> SetValor(std::unique_ptr<soap::TXSDecimal> v) {
        return replaceObject(kValor, std::move(v));
    }
    bool IsValorStored() const { return isStored(kValor); }
    soap::TXSDecimal* ValorFrete() const { return objectAs<soap::TXSDecimal>(kValorFrete); }
    std::unique_ptr<soap::TXSDecimal> SetValorFrete(std::unique_ptr<soap::TXSDecimal> v) {
        return replaceObject(kValorFrete, std::move(v));
    }
    bool IsValorFreteStored() const { return isStored(kValorFrete); }
    qint32 Volumes() const { return qint32(integer(kVolumes)); }
    void SetVolumes(qint32 v) { setInteger(kVolumes, v); }
    bool IsVolumesStored() const { return isStored(kVolumes); }

protected:
    // Lets the element class supply its own description. Nothing is checked here, so a derived
    // class must pass one whose members have the same order as the enum above.
    explicit NotaFiscal3(const soap::TypeInfo& cls) : DataObject(cls) {}
};

// The element class: adds nothing.
class NotaFiscal : public NotaFiscal3 {
public:
    // Builds on the element class derived from the NotaFiscal3 description; the inherited
    // accessors and indices apply unchanged.
    NotaFiscal();
};

}  // namespace WSNFe

// Protocolos of "Dominio.ObjetosDeValor.WebService.Carga", the key most TMS
// queries take; the same type in WSCTe, WSNFe and WSCargas.
class Protocolos : public soap::DataObject {
public:
    // The two lower-case names come after the capitalised ones, as in the description: kRemetente
    // is 3, kprotocoloIntegracaoCarga 4. Names are compared with exact case, so the lower-case p
    // must stay.
    enum Member {
        kDestinatario,
        kParametroIdentificacaoCliente,
        kRastreamentoPedido,
        kRemetente,
        kprotocoloIntegracaoCarga,
        kprotocoloIntegracaoPedido,
    };
    // The unit decides which catalogue description the object is built on. A unit without this
    // type, or an unknown unit name, throws std::invalid_argument.
    explicit Protocolos(const char* unit = "WSCargas");

    // Same ownership rule as the object members of NotaFiscal3: the pointer is borrowed, and the
    // setter returns the object it displaced.
    soap::DataObject* Destinatario() const { return objectAs<soap::DataObject>(kDestinatario); }
    std::unique_ptr<soap::DataObject> SetDestinatario(std::unique_ptr<soap::DataObject> v) {
        return replaceObject(kDestinatario, std::move(v));
    }
    bool IsDestinatarioStored() const { return isStored(kDestinatario); }
    QString ParametroIdentificacaoCliente() const { return text(kParametroIdentificacaoCliente); }
    void SetParametroIdentificacaoCliente(const QString& v) { setText(kParametroIdentificacaoCliente, v); }
    bool IsParametroIdentificacaoClienteStored() const { return isStored(kParametroIdentificacaoCliente); }
    QString RastreamentoPedido() const { return text(kRastreamentoPedido); }
    void SetRastreamentoPedido(const QString& v) { setText(kRastreamentoPedido, v); }
    bool IsRastreamentoPedidoStored() const { return isStored(kRastreamentoPedido); }
    soap::DataObject* Remetente() const { return objectAs<soap::DataObject>(kRemetente); }
    std::unique_ptr<soap::DataObject> SetRemetente(std::unique_ptr<soap::DataObject> v) {
        return replaceObject(kRemetente, std::move(v));
    }
    bool IsRemetenteStored() const { return isStored(kRemetente); }
    // Zero is a value like any other here; ask IsprotocoloIntegracaoCargaStored whether the member
    // is present at all.
    qint32 protocoloIntegracaoCarga() const { return qint32(integer(kprotocoloIntegracaoCarga)); }
    void SetprotocoloIntegracaoCarga(qint32 v) { setInteger(kprotocoloIntegracaoCarga, v); }
    bool IsprotocoloIntegracaoCargaStored() const { return isStored(kprotocoloIntegracaoCarga); }
    qint32 protocoloIntegracaoPedido() const { return qint32(integer(kprotocoloIntegracaoPedido)); }
    void SetprotocoloIntegracaoPedido(qint32 v) { setInteger(kprotocoloIntegracaoPedido, v); }
    bool IsprotocoloIntegracaoPedidoStored() const { return isStored(kprotocoloIntegracaoPedido); }
};

// The result of every TMS operation: RetornoOf followed by the payload's
// name. Objeto holds the payload; read and write it through the member
// accessors of DataObject with index kObjeto, by the payload's kind.
class RetornoOf : public soap::DataObject {
public:
    // The same five positions serve each payload: kObjeto is 3 whatever it holds, so code handling
    // CodigoMensagem, Mensagem and Status need not know the payload's type.
    enum Member { kCodigoMensagem, kDataRetorno, kMensagem, kObjeto, kStatus };
    // Throws std::invalid_argument when the unit has no such envelope type.
    RetornoOf(const char* unit, const char* xmlName);
    // For a caller that already has the description, such as createContract. It checks the five
    // member names, not that the type's name starts with RetornoOf.
    explicit RetornoOf(const soap::TypeInfo& cls);

    qint32 CodigoMensagem() const { return qint32(integer(kCodigoMensagem)); }
    void SetCodigoMensagem(qint32 v) { setInteger(kCodigoMensagem, v); }
    bool IsCodigoMensagemStored() const { return isStored(kCodigoMensagem); }
    // Carried as text, unlike DataEmissao of NotaFiscal3, which is a date-time object; a caller
    // needing a date has to parse it.
    QString DataRetorno() const { return text(kDataRetorno); }
    void SetDataRetorno(const QString& v) { setText(kDataRetorno, v); }
    bool IsDataRetornoStored() const { return isStored(kDataRetorno); }
    QString Mensagem() const { return text(kMensagem); }
    void SetMensagem(const QString& v) { setText(kMensagem, v); }
    bool IsMensagemStored() const { return isStored(kMensagem); }
    bool IsObjetoStored() const { return isStored(kObjeto); }
    bool Status() const { return boolean(kStatus); }
    void SetStatus(bool v) { setBoolean(kStatus, v); }
    bool IsStatusStored() const { return isStored(kStatus); }
};

// A page of a listing: PaginacaoOf followed by the item's name.
class PaginacaoOf : public soap::DataObject {
public:
    // Itens is 0 and the total is 1. Like Objeto above, Itens has only its stored predicate here,
    // and its contents are reached through the DataObject accessors with kItens.
    enum Member { kItens, kNumeroTotalDeRegistro };
    // Takes the full XML name, prefix included. A name that does not begin with PaginacaoOf is
    // refused with std::invalid_argument, even if the unit has a type so named.
    PaginacaoOf(const char* unit, const char* xmlName);
    explicit PaginacaoOf(const soap::TypeInfo& cls);

    bool IsItensStored() const { return isStored(kItens); }
    // A separate member of the message: neither the getter nor the setter compares it with the
    // number of entries in Itens.
    qint32 NumeroTotalDeRegistro() const { return qint32(integer(kNumeroTotalDeRegistro)); }
    void SetNumeroTotalDeRegistro(qint32 v) { setInteger(kNumeroTotalDeRegistro, v); }
    bool IsNumeroTotalDeRegistroStored() const { return isStored(kNumeroTotalDeRegistro); }
};

namespace WSIntegracaoRavex {

// Retorno of the fleet service: Id required, the texts optional.
class Retorno2 : public soap::DataObject {
public:
    // Follows declaration order, not the alphabet: Identificador comes last, at 2. Sorting the
    // names would make the constructor's check fail.
    enum Member { kId, kMensagem, kIdentificador };
    // Found by the identifier Retorno2, which need not equal the XML name that goes into the
    // message.
    Retorno2();
    qint32 Id() const { return qint32(integer(kId)); }
    void SetId(qint32 v) { setInteger(kId, v); }
    bool IsIdStored() const { return isStored(kId); }
    QString Mensagem() const { return text(kMensagem); }
    void SetMensagem(const QString& v) { setText(kMensagem, v); }
    bool IsMensagemStored() const { return isStored(kMensagem); }
    QString Identificador() const { return text(kIdentificador); }
    void SetIdentificador(const QString& v) { setText(kIdentificador, v); }
    bool IsIdentificadorStored() const { return isStored(kIdentificador); }
};

// Pairs a status text with a numeric code. The two are independent members: setting one leaves the
// other as it was.
class StatusVeiculo2 : public soap::DataObject {
public:
    enum Member { kPlaca, kStatus, kCodigoStatus };
    StatusVeiculo2();
    QString Placa() const { return text(kPlaca); }
    void SetPlaca(const QString& v) { setText(kPlaca, v); }
    bool IsPlacaStored() const { return isStored(kPlaca); }
    // Text here, whereas the Status of RetornoOf is a boolean; the two classes share the name but
    // not the accessor kind.
    QString Status() const { return text(kStatus); }
    void SetStatus(const QString& v) { setText(kStatus, v); }
    bool IsStatusStored() const { return isStored(kStatus); }
    qint32 CodigoStatus() const { return qint32(integer(kCodigoStatus)); }
    void SetCodigoStatus(qint32 v) { setInteger(kCodigoStatus, v); }
    bool IsCodigoStatusStored() const { return isStored(kCodigoStatus); }
};

// A code and a message, in that order. The class name repeats the catalogue identifier by which
// the constructor finds the description.
class sgrCancelaProgramacaoResult2 : public soap::DataObject {
public:
    enum Member { kCodigo, kMensagem };
    sgrCancelaProgramacaoResult2();
    qint32 Codigo() const { return qint32(integer(kCodigo)); }
    void SetCodigo(qint32 v) { setInteger(kCodigo, v); }
    bool IsCodigoStored() const { return isStored(kCodigo); }
    QString Mensagem() const { return text(kMensagem); }
    void SetMensagem(const QString& v) { setText(kMensagem, v); }
    bool IsMensagemStored() const { return isStored(kMensagem); }
};

// One point with its two decimals and an integer Orderm. Latitude and Longitude are owned objects,
// so a setter returns the decimal it replaced.
class CoordenadaRoteiro : public soap::DataObject {
public:
    // Orderm is spelled as the constructor's name list expects it in the catalogue. Changing the
    // spelling in that list alone makes construction throw.
    enum Member { kLatitude, kLongitude, kOrderm };
    CoordenadaRoteiro();
    soap::TXSDecimal* Latitude() const { return objectAs<soap::TXSDecimal>(kLatitude); }
    std::unique_ptr<soap::TXSDecimal> SetLatitude(std::unique_ptr<soap::TXSDecimal> v) {
        return replaceObject(kLatitude, std::move(v));
    }
    bool IsLatitudeStored() const { return isStored(kLatitude); }
    soap::TXSDecimal* Longitude() const { return objectAs<soap::TXSDecimal>(kLongitude); }
    std::unique_ptr<soap::TXSDecimal> SetLongitude(std::unique_ptr<soap::TXSDecimal> v) {
        return replaceObject(kLongitude, std::move(v));
    }
    bool IsLongitudeStored() const { return isStored(kLongitude); }
    qint32 Orderm() const { return qint32(integer(kOrderm)); }
    void SetOrderm(qint32 v) { setInteger(kOrderm, v); }
    bool IsOrdermStored() const { return isStored(kOrderm); }
};

// ReturnDataset and ReturnDataset2: the dataset's schema as an XML document.
class ReturnDataset : public soap::DataObject {
public:
    enum Member { kschema };
    // False selects the description ReturnDataset, true ReturnDataset2. Both must have schema as
    // their sole member, which is why a single class can serve them.
    explicit ReturnDataset(bool second = false);
    // The document is shared and read-only: a caller may keep the pointer after this object is
    // gone, but cannot alter the document through it.
    std::shared_ptr<const soap::XmlDocument> schema() const { return document(kschema); }
    // Nothing is handed back, unlike the unique_ptr setters; the previous document lives on for as
    // long as someone else holds a reference to it.
    void Setschema(std::shared_ptr<const soap::XmlDocument> v) { setDocument(kschema, std::move(v)); }
    bool IsschemaStored() const { return isStored(kschema); }
};

}  // namespace WSIntegracaoRavex

namespace WS_CEP {

// CepStruct: six required wide-string members.
class CepStruct : public soap::DataObject {
public:
    // Catalogue order again, with cod_munic at 0 and bairro at 5. The member names are lower case
    // with underscores, and the accessors keep that spelling after Set and Is.
    enum Member { kcod_munic, kcep, kendereco, kuf, knome_munic, kbairro };
    CepStruct();
    // Read as text like the other five members, so leading zeros in a code or in cep are kept, as
    // an integer accessor could not do.
    QString cod_munic() const { return text(kcod_munic); }
    void Setcod_munic(const QString& v) { setText(kcod_munic, v); }
    QString cep() const { return text(kcep); }
    void Setcep(const QString& v) { setText(kcep, v); }
    QString endereco() const { return text(kendereco); }
    void Setendereco(const QString& v) { setText(kendereco, v); }
    QString uf() const { return text(kuf); }
    void Setuf(const QString& v) { setText(kuf, v); }
    QString nome_munic() const { return text(knome_munic); }
    void Setnome_munic(const QString& v) { setText(knome_munic, v); }
    QString bairro() const { return text(kbairro); }
    void Setbairro(const QString& v) { setText(kbairro, v); }
    // Required members: always stored.
    bool Iscod_municStored() const { return isStored(kcod_munic); }
    bool IscepStored() const { return isStored(kcep); }
    bool IsenderecoStored() const { return isStored(kendereco); }
    bool IsufStored() const { return isStored(kuf); }
    bool Isnome_municStored() const { return isStored(knome_munic); }
    bool IsbairroStored() const { return isStored(kbairro); }
};

}  // namespace WS_CEP

}  // namespace webservices
