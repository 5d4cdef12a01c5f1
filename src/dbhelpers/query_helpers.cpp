/*
 * Asks the database single questions, such as a company's name or the server's clock, and turns
 * the first row into a plain value. Each asking function builds its own Query, so one call leaves
 * nothing for the next. Only the logo lookup swallows failures; elsewhere an exception passes to
 * the caller. SubstituiTodos touches no database and also serves the clause switch.
 */
#include "dbhelpers/query_helpers.h"

#include "platform/core/abort.h"
#include "platform/db/query.h"

using platform::db::Query;
using platform::db::Value;

namespace {
// Only a-z change and other bytes are kept, so accented letters in multi-byte text survive: "ação"
// gives "AçãO".
std::string asciiUpper(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return text;
}
}  // namespace

std::string AliasRelatorios(platform::db::AliasScope scope) {
    return platform::db::aliases::find(scope, kAliasRelatorios) ? kAliasRelatorios : "Data_Base";
}

std::string GetNomeEmpresa(double codigoEmpresa) {
    if (codigoEmpresa <= 0) return "<Todas>";
    Query q;
    q.setText("select RAZAO_SOCIAL NOME from DORVEL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa");
    q.bind("empresa", codigoEmpresa);
    q.open();
    const std::string name = q.eof() ? std::string() : q.field("NOME").toString();
    q.close();
    return asciiUpper(name);
}

std::optional<QImage> GetLogoEmpresa() {
    try {
        Query q;
        q.setLines(
            {"SELECT LOGOTIPO FROM DORVEL_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = DORVEL.PKG_DORVEL.GET_EMPRESA"});
        q.open();
        if (q.eof() || q.field("LOGOTIPO").isNull()) platform::abort();
        const Value logo = q.field("LOGOTIPO");
        QImage image;
        if (logo.kind() == platform::db::ValueKind::Blob) {
            const auto& bytes = logo.toBlob();
            image.loadFromData(bytes.data(), int(bytes.size()));
        }
        // Still null when the value was no Blob or its bytes could not be decoded.
        if (image.isNull()) return std::nullopt;
        return image;
    } catch (...) {
        return std::nullopt;  // no logo is not worth a message
    }
}

std::string GetUsuarioBanco() {
    Query q;
    // USER is a reserved word in Oracle, so the column name needs the quotes.
    q.setText("select user \"USER\" from dual");
    q.open();
    return q.field("USER").toString();
}

Value GetValorTabela(const std::string& tabela, const std::string& campo, const std::string& campoChave,
                     const std::string& condicao, const Value& valor, const std::string& alias) {
    Query q(alias);
    q.clear();
    q.addLine("SELECT " + campo + " FROM " + tabela + " WHERE " + campoChave + " = :1");
    // The brackets keep an OR inside condicao from reaching past the key test: "A=1 OR B=2" must
    // not let in rows of other keys.
    if (!condicao.empty()) q.addLine("AND (" + condicao + ")");
    q.bind("1", valor.toString());
    q.open();
    return q.eof() ? Value() : q.field(0);
}

int GetEmpresaAtual() {
    Query q;
    q.setText("select DORVEL.PKG_DORVEL.Get_Empresa EMPRESA from dual");
    q.open();
    const Value company = q.field("EMPRESA");
    return company.isNull() ? 0 : int(company.toInt());
}

double GetDataServidor() {
    Query q;
    q.setText("SELECT SYSDATE \"Data\" FROM DUAL");
    q.open();
    const double now = q.field("Data").toDateTime().days;
    q.close();
    return now;
}

std::string SubstituiTodos(const std::string& texto, const std::string& procurado, const std::string& substituto) {
    // An empty search text is found at any position without moving from on, so the loop below
    // would never end.
    if (procurado.empty()) return texto;
    std::string result;
    result.reserve(texto.size());
    std::size_t from = 0;
    for (std::size_t at; (at = texto.find(procurado, from)) != std::string::npos; from = at + procurado.size())
        result.append(texto, from, at - from).append(substituto);
    result.append(texto, from, std::string::npos);
    return result;
}
