/*
 * Posts a billed order to the ledger as one debit on the company's customers account and one
 * credit for each revenue account. contabilizaDocumento first runs the checks, which gather their
 * findings in a Check; if there are any, they go to session.pending and an exception leaves the
 * ledger untouched. gravaInconsistencias can then write the pending findings to the session's
 * table, and zeraInconsistencias discards both. No transaction is opened here, so the statements
 * run in whatever transaction the connection already has.
 */
#include "db/server/accounting.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <QDate>

#include <map>
#include <optional>

namespace dorvel::embedded {

using platform::db::sqlite::execute;
using platform::db::sqlite::Statement;

namespace {

// Serves both as the accepted kind and as the value stored in the ledger. Changing it would stop
// post() from finding, and so replacing, the postings made under the old text.
constexpr const char* kOrderKind = "PEDIDO";

// conta and valorUnitario stay optional so that a gap can be reported by product. post()
// dereferences both and must only get lines that passed the checks.
struct OrderLine {
    std::int64_t codigoProduto;
    std::string descricao;
    std::optional<std::string> conta;
    std::optional<double> valorUnitario;
    double peso;
};

struct Order {
    std::int64_t sequencial = 0;
    std::string dataPedido;
    std::optional<std::string> dataFaturamento;
};

// Gathers findings instead of stopping at the first, so one attempt can show the user several
// things to correct.
class Check {
public:
    Check(std::int64_t empresa, std::string especie, std::string documento)
            : empresa_(empresa), especie_(std::move(especie)), documento_(std::move(documento)) {}

    void note(std::int64_t chave, const std::string& data, std::string descricao) {
        found_.push_back({empresa_, data, chave, especie_, documento_, std::move(descricao)});
    }
    bool clean() const { return found_.empty(); }

    // Adds to session.pending without clearing it, so findings of earlier documents stay. The
    // count in the message covers this document only.
    [[noreturn]] void fail(SessionState& session) {
        const std::size_t count = found_.size();
        session.pending.insert(session.pending.end(), found_.begin(), found_.end());
        throw ServerError("ORA-20100: CTB_ONLINE - " + std::to_string(count) +
                          (count == 1 ? " inconsistência encontrada" : " inconsistências encontradas") +
                          " na contabilização do documento " + especie_ + " " + documento_ + " da empresa " +
                          std::to_string(empresa_) + ".");
    }

private:
    std::int64_t empresa_;
    std::string especie_;
    std::string documento_;
    std::vector<Inconsistency> found_;
};

std::string today() { return QDate::currentDate().toString(Qt::ISODate).toStdString(); }

// Only SQL NULL becomes nullopt; an empty text remains a value and counts as present.
std::optional<std::string> optionalText(const Statement& row, int column) {
    return row.isNull(column) ? std::nullopt : std::optional<std::string>(row.text(column));
}

// The document arrives as text while numero_pedido is an INTEGER column; SQLite converts the bound
// value for the comparison, so "1042" finds order 1042. Text that is not a number matches nothing
// and gives nullopt.
std::optional<Order> findOrder(sqlite3* db, std::int64_t empresa, const std::string& documento) {
    Statement query(db,
                    "SELECT sequencial_pedido, data_pedido, data_faturamento FROM dorvel_ven.pedido "
                    "WHERE codigo_empresa = ?1 AND numero_pedido = ?2");
    query.bind(1, empresa).bind(2, documento);
    if (!query.step()) return std::nullopt;
    return Order{query.integer(0), query.text(1), optionalText(query, 2)};
}

// Sorted by item key so that findings are reported in a stable order.
std::vector<OrderLine> orderLines(sqlite3* db, std::int64_t sequencialPedido) {
    Statement query(db,
                    "SELECT pr.codigo_produto, pr.descricao, pr.conta_contabil, i.valor_unitario, i.peso "
                    "FROM dorvel_ven.item_pedido i "
                    "JOIN dorvel_ven.produto pr ON pr.sequencial_produto = i.sequencial_produto "
                    "WHERE i.sequencial_pedido = ?1 ORDER BY i.sequencial_item_pedido");
    query.bind(1, sequencialPedido);
    std::vector<OrderLine> lines;
    while (query.step()) {
        lines.push_back({query.integer(0), query.text(1), optionalText(query, 2),
                         query.isNull(3) ? std::nullopt : std::optional<double>(query.real(3)), query.real(4)});
    }
    return lines;
}

int post(sqlite3* db, std::int64_t empresa, const std::string& documento, const std::string& data,
         const std::string& contaClientes, const std::vector<OrderLine>& lines) {
    // Lines that share a revenue account are added into one credit. Lines of 10 kg at 5.00 and 4
    // kg at 2.50 on account X, and 2 kg at 10.00 on account Y, give credits of 60 and 20 and a
    // debit of 80: three ledger rows. Amounts are rounded to two decimals only when inserted, not
    // line by line.
    std::map<std::string, double> credits;
    double total = 0;
    for (const auto& line : lines) {
        const double value = line.peso * *line.valorUnitario;
        credits[*line.conta] += value;
        total += value;
    }
    // Clearing the document's earlier rows first means that posting it again replaces the amounts
    // instead of doubling them.
    Statement remove(db,
                     "DELETE FROM dorvel_fis.lancamento_contabil "
                     "WHERE codigo_empresa = ?1 AND especie = ?2 AND documento = ?3");
    remove.bind(1, empresa).bind(2, kOrderKind).bind(3, documento).run();
    Statement insert(db,
                     "INSERT INTO dorvel_fis.lancamento_contabil "
                     "(codigo_empresa, data, especie, documento, conta_contabil, natureza, valor, historico) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, round(?7, 2), ?8)");
    const std::string historico = "Faturamento do pedido " + documento;
    insert.bind(1, empresa)
        .bind(2, data)
        .bind(3, kOrderKind)
        .bind(4, documento)
        .bind(5, contaClientes)
        .bind(6, "D")
        .bind(7, total)
        .bind(8, historico)
        .run();
    for (const auto& [conta, value] : credits) {
        insert.bind(1, empresa)
            .bind(2, data)
            .bind(3, kOrderKind)
            .bind(4, documento)
            .bind(5, conta)
            .bind(6, "C")
            .bind(7, value)
            .bind(8, historico)
            .run();
    }
    return 1 + static_cast<int>(credits.size());
}

}  // namespace

// The first three failures end the call at once because the later checks need the company and the
// order. From there on findings accumulate until the single test before post().
int contabilizaDocumento(SessionState& session, std::int64_t empresa, const std::string& especie,
                         const std::string& documento) {
    sqlite3* db = session.db;
    Check check(empresa, especie, documento);

    Statement company(db, "SELECT conta_clientes FROM dorvel_fis.empresa WHERE codigo_empresa = ?1");
    if (!company.bind(1, empresa).step()) {
        // With no order to point to, the company number serves as the key; the next two failures
        // use 0.
        check.note(empresa, today(), "Empresa " + std::to_string(empresa) + " não cadastrada.");
        check.fail(session);
    }
    const std::optional<std::string> contaClientes = optionalText(company, 0);
    if (especie != kOrderKind) {
        check.note(0, today(), "A espécie de documento \"" + especie + "\" não é contabilizada por esta rotina.");
        check.fail(session);
    }
    const std::optional<Order> order = findOrder(db, empresa, documento);
    if (!order) {
        check.note(0, today(), "Pedido " + documento + " não encontrado na empresa " + std::to_string(empresa) + ".");
        check.fail(session);
    }
    const std::string data = order->dataFaturamento.value_or(order->dataPedido);
    if (!order->dataFaturamento)
        check.note(order->sequencial, data, "Pedido ainda não faturado: não há data para o lançamento contábil.");
    if (!contaClientes)
        check.note(order->sequencial, data, "Empresa sem conta contábil de clientes nos parâmetros de contabilização.");
    const std::vector<OrderLine> lines = orderLines(db, order->sequencial);
    if (lines.empty()) check.note(order->sequencial, data, "Pedido sem itens para contabilizar.");
    for (const auto& line : lines) {
        const std::string produto = "Produto " + std::to_string(line.codigoProduto) + " - " + line.descricao;
        if (!line.conta) check.note(order->sequencial, data, produto + ": sem conta contábil de receita cadastrada.");
        // A price of zero or below is treated like a missing one.
        if (!line.valorUnitario || *line.valorUnitario <= 0)
            check.note(order->sequencial, data, produto + ": item sem preço unitário; não há valor a contabilizar.");
    }
    // Past this line contaClientes and each line's account and price are known to be set, which
    // the dereferences here and in post() rely on.
    if (!check.clean()) check.fail(session);
    return post(db, empresa, documento, data, *contaClientes, lines);
}

void gravaInconsistencias(SessionState& session) {
    Statement insert(session.db,
                     "INSERT INTO session.inconsistencia_contabilizacao "
                     "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    for (const auto& row : session.pending) {
        insert.bind(1, row.codigoEmpresa)
            .bind(2, row.data)
            .bind(3, row.chave)
            .bind(4, row.especie)
            .bind(5, row.documento)
            .bind(6, row.descricaoErro)
            .run();
    }
    // Reached only when all rows were inserted; if an insert throws, the pending list is kept.
    session.pending.clear();
}

void zeraInconsistencias(SessionState& session) {
    session.pending.clear();
    execute(session.db, "DELETE FROM session.inconsistencia_contabilizacao");
}

}  // namespace dorvel::embedded
