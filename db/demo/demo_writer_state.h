/*
 * Turns lists of C++ values into bound and executed inserts, and declares the writer that fills
 * the demo tables with them. writeReferenceData has to run first, because it fills the table
 * items, resale receptions and order numbers kept here; shipments and stock follow. A Batch
 * carries the origin of a group of boxes from newBatch to writeLots. Random numbers, ids and
 * lookup maps are shared by the whole run, so the order of calls is part of what a seed
 * determines.
 */
#pragma once
// The demo generator's working state: prepared inserts, id counters and the
// receptions and traced items created so far.

#include "db/demo/calendar.h"
#include "db/demo/catalog.h"
#include "db/demo/prng.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <functional>
#include <map>
#include <optional>
#include <tuple>
#include <type_traits>

namespace dorvel::embedded::demo {

using platform::db::sqlite::Statement;

// Lets a call pass a bare std::nullopt for a null column; as a non-template it wins over the
// template below. A std::optional variable still goes to the template.
inline void bindValue(Statement& s, int i, std::nullopt_t) { s.bindNull(i); }
template <typename T>
void bindValue(Statement& s, int i, const T& value) {
    s.bind(i, value);
}

// The comma fold works from left to right and SQLite numbers parameters from 1, so the first value
// lands in ?1, the second in ?2. Pass exactly as many values as the insert has placeholders.
template <typename... Values>
void insertRow(Statement& statement, const Values&... values) {
    int index = 0;
    (bindValue(statement, ++index, values), ...);
    statement.run();
}

// Where the boxes of one production batch come from.
struct Batch {
    const Company* company;
    const Product* product;
    int productionDay;
    std::optional<std::int64_t> tracedItem;       // lote_entrada.id_rastreio_origem
    std::optional<std::int64_t> originReception;  // lote_entrada.id_recepcao_origem
    std::int64_t tableItem;                       // lote_entrada.id_item_tabela_pcp
    std::int64_t sif;                             // lote_entrada.codigo_sif
};

class DemoWriter {
public:
    DemoWriter(sqlite3* db, std::uint64_t seed);

    void writeReferenceData();
    // Manifests with their orders, items and lots; then unshipped stock.
    void writeShipments(std::int64_t shippedLots, const std::function<void(std::int64_t)>& lotsWritten);
    void writeStock(std::int64_t lots);

private:
    enum class Source { Farm, Slaughterhouse };

    // reference data
    void writeResaleReceptions();
    std::int64_t newReception(const Company& company, const Supplier& supplier, int day, bool traceability);
    std::vector<const Product*> productsOf(const Company& company) const;
    const Supplier& supplierFor(Species species, Source source);

    // shipments
    void writeManifest(int day, std::int64_t boxes);
    void writeOrder(const Company& company, int day, std::optional<std::int64_t> manifest, std::int64_t boxes);
    Batch newBatch(const Company& company, const Product& product, int day);
    std::int64_t tracedItem(const Company& company, const Product& product, int day, Source source);
    std::optional<std::int64_t> resaleTracedItem(std::int64_t reception, const Product& product,
                                                 const Supplier& supplier);
    double writeLots(const Batch& batch, std::int64_t boxes, std::optional<std::int64_t> orderItem);

    sqlite3* db_;
    Random random_;
    Calendar calendar_;
    Statement empresa_, produto_, fornecedor_, itemTabela_, recepcao_, rastreado_, romaneio_, pedido_, item_, itemLote_,
        lote_;

    // Ids are handed out here and not by SQLite, so a second writer on the same tables would
    // repeat them.
    std::int64_t nextReception_ = 1, nextTracedItem_ = 1, nextManifest_ = 1001, nextOrder_ = 1, nextOrderItem_ = 1,
                 nextItemLot_ = 1, nextLot_ = 1;
    std::map<std::int64_t, std::int64_t> nextOrderNumber_;                      // per company
    std::map<std::pair<std::int64_t, std::int64_t>, std::int64_t> tableItems_;  // (company, product)
    struct Resale {
        std::int64_t reception;
        int day;
        const Supplier* supplier;
    };
    std::map<std::int64_t, std::vector<Resale>> resale_;  // per company
    std::map<std::tuple<std::int64_t, int, Species, Source>, std::pair<std::int64_t, const Supplier*>>
        slaughterReceptions_;
    // An entry can be present and empty, which is a different answer from a missing key: test the
    // lookup before the optional.
    std::map<std::pair<std::int64_t, std::int64_t>, std::optional<std::int64_t>>
        receptionItems_;  // (reception, product)
    std::int64_t lotsWritten_ = 0;
    std::function<void(std::int64_t)> onLots_;
};

}  // namespace dorvel::embedded::demo
