// The demo generator's reference data (companies, products, suppliers,
// production-table items, resale receptions) and its entry point.
#include "db/demo/demo_writer.h"

#include "db/demo/demo_writer_state.h"
#include "db/demo/logo.h"

namespace dorvel::embedded::demo {

// Prepares the inserts once for the whole run, so the tables must exist before a writer is made.
// Placeholders are numbered, and each insertRow call has to pass its values in the same order.
DemoWriter::DemoWriter(sqlite3* db, std::uint64_t seed)
        : db_(db),
          random_(seed),
          empresa_(db,
                   "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social, nome_fantasia, cnpj, cidade, uf, "
                   "sif, conta_clientes, logotipo) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9)"),
          produto_(
              db,
              "INSERT INTO dorvel_ven.produto (sequencial_produto, codigo_produto, descricao, especie_volume, "
              "unidade, especie_animal, peso_medio_caixa, conta_contabil) VALUES (?1, ?2, ?3, 'CX', 'KG', ?4, ?5, ?6)"),
          fornecedor_(db,
                      "INSERT INTO dorvel_mat.fornecedor (id_entidade, razao_social, cnpj_cpf, cidade, uf, sif) "
                      "VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
          itemTabela_(db,
                      "INSERT INTO dorvel_pcp.item_tabela_pcp (id_item_tabela_pcp, codigo_empresa, sequencial_produto, "
                      "descricao, sif) VALUES (?1, ?2, ?3, ?4, ?5)"),
          recepcao_(
              db,
              "INSERT INTO dorvel_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, "
              "data_recepcao, nota_fiscal, tipo_certificado, certificado_sanitario, utiliza_rastreabilidade_abate) "
              "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          rastreado_(db,
                     "INSERT INTO dorvel_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto, "
                     "sequencial_produto, quantidade_animais, sif, tipo, documento, data_producao) "
                     "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          romaneio_(db,
                    "INSERT INTO dorvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, situacao, "
                    "lacre_inspecao, placa_veiculo, motorista) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8)"),
          pedido_(
              db,
              "INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido, "
              "data_faturamento, sequencial_romaneio) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          item_(db,
                "INSERT INTO dorvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, "
                "quantidade_caixas, peso, valor_unitario) VALUES (?1, ?2, ?3, ?4, ?5, ?6)"),
          itemLote_(db,
                    "INSERT INTO dorvel_ven.item_pedido_lote (id_item_pedido_lote, sequencial_item_pedido, peso) "
                    "VALUES (?1, ?2, ?3)"),
          lote_(db,
                "INSERT INTO dorvel_pcp.lote_entrada (id_lote_entrada, codigo_empresa, sequencial_produto, "
                "id_item_tabela_pcp, id_rastreio_origem, id_recepcao_origem, id_item_pedido_lote, peso, data_impressa, "
                "codigo_sif) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)") {}

// Besides the rows, this fills the maps of order numbers, table items and resale receptions. The
// draws come from one generator, so moving a loop or adding a draw changes the later rows of the
// same seed.
void DemoWriter::writeReferenceData() {
    for (const auto& company : companies()) {
        // The root has exactly eight digits and 0001 is the branch number of a head office:
        // 12345678 becomes 123456780001, the twelve digits that a CNPJ's two check digits follow.
        const std::uint64_t root = static_cast<std::uint64_t>(random_.between(10000000, 99999999));
        empresa_.bind(1, company.codigo)
            .bind(2, company.razaoSocial)
            .bind(3, company.nomeFantasia)
            .bind(4, cnpj(root * 10000 + 1))
            .bind(5, company.cidade)
            .bind(6, company.uf)
            .bind(7, company.sif)
            .bind(8, company.contaClientes);
        if (company.hasLogo) {
            const QByteArray logo = companyLogo(company.nomeFantasia, company.logoColor);
            empresa_.bindBlob(9, logo.constData(), static_cast<int>(logo.size()));
        } else {
            // SQLite keeps a parameter's value when a statement is reset. Without an explicit
            // null, a company with no logo could get the picture of the one before it.
            empresa_.bindNull(9);
        }
        empresa_.run();
        // Order numbers run separately for each company, so two companies can both have a 100001.
        nextOrderNumber_[company.codigo] = 100001;
    }
    for (const auto& product : products()) {
        insertRow(produto_, product.sequencial, product.codigo, product.descricao,
                  product.species == Species::Bovino ? "BOVINO" : "SUINO", product.boxGrams / 1000.0, product.conta);
    }
    for (const auto& supplier : suppliers()) {
        const auto root = static_cast<std::uint64_t>(random_.between(10000000, 99999999));
        insertRow(fornecedor_, supplier.idEntidade, supplier.razaoSocial, cnpj(root * 10000 + 1), supplier.cidade,
                  supplier.uf, supplier.sif);
    }
    std::int64_t nextTableItem = 1;
    for (const auto& company : companies()) {
        for (const Product* product : productsOf(company)) {
            // A few production-table items carry no SIF: the lot's own number stands in.
            std::optional<std::int64_t> sif;
            if (!random_.chance(30)) sif = company.sif;
            insertRow(itemTabela_, nextTableItem, company.codigo, product->sequencial,
                      "Desossa - " + product->descricao, sif);
            tableItems_[{company.codigo, product->sequencial}] = nextTableItem++;
        }
    }
    writeResaleReceptions();
}

// Meat bought from other slaughterhouses for resale: receptions that do not use
// slaughter traceability, one every two weeks or so per company.
void DemoWriter::writeResaleReceptions() {
    for (const auto& company : companies()) {
        // The first reception falls on day 0 and the next ones 10 to 20 days apart: draws of 12
        // and 17 give days 0, 12 and 29.
        for (int day = 0; day <= Calendar::kLastManifestDay; day += static_cast<int>(random_.between(10, 20))) {
            const Supplier& supplier = supplierFor(random_.pick(company.lines), Source::Slaughterhouse);
            const std::int64_t reception = newReception(company, supplier, day, false);
            // Entries go in by rising day. The supplier is kept as a pointer into the list behind
            // suppliers(), which therefore has to outlive the writer.
            resale_[company.codigo].push_back({reception, day, &supplier});
        }
    }
}

// Inserts one reception and returns its id for linking items to it. A supplier without a SIF
// number counts as a farm and gets a GTA; a slaughterhouse gets a CSN in about 85 of 100 cases,
// else a CSI.
std::int64_t DemoWriter::newReception(const Company& company, const Supplier& supplier, int day, bool traceability) {
    const bool farm = !supplier.sif.has_value();
    const std::string kind = farm ? "GTA" : (random_.chance(85) ? "CSN" : "CSI");
    char document[32];
    // With a draw of 123, a farm in RS gets "GTA RS-000123" and a slaughterhouse "CSN 000123/2026"
    // for a day in 2026, the year being the first four characters of the date.
    if (farm)
        std::snprintf(document, sizeof document, "GTA %s-%06lld", supplier.uf.c_str(),
                      static_cast<long long>(random_.between(1, 999999)));
    else
        std::snprintf(document, sizeof document, "%s %06lld/%s", kind.c_str(),
                      static_cast<long long>(random_.between(1, 999999)), calendar_.date(day).substr(0, 4).c_str());
    char invoice[16];
    std::snprintf(invoice, sizeof invoice, "%09lld", static_cast<long long>(random_.between(1, 999999999)));
    const std::int64_t id = nextReception_++;
    insertRow(recepcao_, id, company.codigo, supplier.idEntidade, calendar_.date(day), std::string(invoice), kind,
              std::string(document), traceability ? 1 : 0);
    return id;
}

std::vector<const Product*> DemoWriter::productsOf(const Company& company) const {
    std::vector<const Product*> result;
    // The outer loop runs over the catalogue, so the result keeps catalogue order. A species
    // listed twice in the company's lines would bring its products in twice.
    for (const auto& product : products())
        for (const Species line : company.lines)
            if (product.species == line) result.push_back(&product);
    return result;
}

// Draws one supplier of the species, where having a SIF number marks a slaughterhouse and lacking
// one a farm. At least one must match, because pick indexes into the list without checking for an
// empty one.
const Supplier& DemoWriter::supplierFor(Species species, Source source) {
    std::vector<const Supplier*> candidates;
    for (const auto& supplier : suppliers())
        if (supplier.species == species && supplier.sif.has_value() == (source == Source::Slaughterhouse))
            candidates.push_back(&supplier);
    return *random_.pick(candidates);
}

void writeDemoData(sqlite3* db, std::int64_t lots, std::uint64_t seed, const std::function<void(double)>& progress) {
    DemoWriter writer(db, seed);
    writer.writeReferenceData();
    // Integer division rounds down: 20000 lots give 19200 shipped and 800 in stock. The minimum of
    // one matters for a single lot, where 96 / 100 would be 0.
    const std::int64_t shipped = lots <= 0 ? 0 : std::max<std::int64_t>(1, lots * 96 / 100);
    const auto report = [&](std::int64_t written) {
        // Calling an empty std::function throws, and zero lots would mean dividing by zero, so
        // both are checked. 5000 of 20000 lots report 0.25.
        if (progress && lots > 0) progress(static_cast<double>(written) / static_cast<double>(lots));
    };
    writer.writeShipments(shipped, report);
    writer.writeStock(lots - shipped);
    report(lots);
}

}  // namespace dorvel::embedded::demo
