// The demo generator's movement data: loading manifests, their orders and
// order items, and the lots (boxes) shipped on them with their origin.
#include "db/demo/demo_writer_state.h"

#include <algorithm>
#include <cstdio>

namespace dorvel::embedded::demo {
namespace {

// Splits `total` into `parts` positive shares of random size.
std::vector<std::int64_t> split(Random& random, std::int64_t total, std::int64_t parts) {
    parts = std::clamp<std::int64_t>(parts, 1, std::max<std::int64_t>(total, 1));
    std::vector<std::int64_t> weights(static_cast<std::size_t>(parts));
    std::int64_t sum = 0;
    for (auto& weight : weights) sum += weight = random.between(1, 10);
    std::vector<std::int64_t> shares(weights.size(), 1);
    std::int64_t left = total - parts;
    for (std::size_t i = 0; i < shares.size() && left > 0; ++i) {
        const std::int64_t extra = i + 1 == shares.size() ? left : (total - parts) * weights[i] / sum;
        shares[i] += std::min(extra, left);
        left -= std::min(extra, left);
    }
    return shares;
}

std::string plate(Random& random) {
    char text[8];
    std::snprintf(text, sizeof text, "%c%c%c%lld%c%02lld", static_cast<char>('A' + random.between(0, 25)),
                  static_cast<char>('A' + random.between(0, 25)), static_cast<char>('A' + random.between(0, 25)),
                  static_cast<long long>(random.between(0, 9)), static_cast<char>('A' + random.between(0, 9)),
                  static_cast<long long>(random.between(0, 99)));
    return text;
}

bool chilled(const Product& product) { return product.descricao.find("resfriad") != std::string::npos; }

}  // namespace

void DemoWriter::writeShipments(std::int64_t shippedLots, const std::function<void(std::int64_t)>& lotsWritten) {
    onLots_ = lotsWritten;
    const std::int64_t manifests = std::max<std::int64_t>(3, (shippedLots + 300) / 600);
    std::int64_t left = shippedLots;
    const int span = Calendar::kLastManifestDay - Calendar::kFirstManifestDay;
    for (std::int64_t k = 0; k < manifests && left > 0; ++k) {
        const std::int64_t average = left / (manifests - k);
        const std::int64_t boxes = k + 1 == manifests
                                       ? left
                                       : std::min(left, random_.between(std::max<std::int64_t>(1, average * 6 / 10),
                                                                        std::max<std::int64_t>(1, average * 14 / 10)));
        const int day = Calendar::kFirstManifestDay + static_cast<int>(span * k / manifests);
        writeManifest(day, boxes);
        left -= boxes;
    }
}

void DemoWriter::writeManifest(int day, std::int64_t boxes) {
    std::vector<int> shares;
    for (const auto& company : companies()) shares.push_back(company.share);
    const Company& company = companies()[random_.weighted(shares)];

    const int minutes = static_cast<int>(random_.between(6 * 60, 18 * 60));
    const bool open = day >= Calendar::kLastManifestDay - 14 || random_.chance(8);
    std::optional<std::string> seal;
    if (!open || random_.chance(50)) {
        char text[16];
        std::snprintf(text, sizeof text, "%07lld", static_cast<long long>(random_.between(1, 9999999)));
        seal = text;
    }
    const std::int64_t manifest = nextManifest_;
    // The manifest numbers of a company come from a sequence that other
    // branches share: now and then it jumps, so the numbers differ in their
    // first digits and in their length (a search by the start of the number
    // finds some of them).
    nextManifest_ += manifest % 4 == 0 ? 996 : 1;
    std::string departure = calendar_.dateTime(day, minutes + static_cast<int>(random_.between(180, 600)));
    // Some trucks leave at midnight, which the clock writes with its time.
    if (manifest % 7 == 0) departure = calendar_.dateTime(day + 1, 0);
    insertRow(romaneio_, manifest, company.codigo, calendar_.dateTime(day, minutes), departure, open ? "A" : "F", seal,
              plate(random_), random_.pick(drivers()));

    const auto orders = split(random_, boxes, random_.between(2, 6));
    for (const std::int64_t orderBoxes : orders) writeOrder(company, day, manifest, orderBoxes);
    // Now and then an order waits for billing and loading.
    if (random_.chance(15)) writeOrder(company, day, std::nullopt, random_.between(10, 80));
}

void DemoWriter::writeOrder(const Company& company, int day, std::optional<std::int64_t> manifest, std::int64_t boxes) {
    const std::int64_t order = nextOrder_++;
    // The billing is a date; the invoicing of some manifests writes it as
    // the midnight of that day, with its time.
    std::optional<std::string> billed;
    if (manifest) billed = *manifest % 3 == 0 ? calendar_.dateTime(day, 0) : calendar_.date(day);
    insertRow(pedido_, order, company.codigo, nextOrderNumber_[company.codigo]++, random_.pick(customers()),
              calendar_.date(day - static_cast<int>(random_.between(1, 6))), billed, manifest);

    std::vector<const Product*> line = productsOf(company);
    const auto items =
        split(random_, boxes, std::min<std::int64_t>(random_.between(2, 6), static_cast<std::int64_t>(line.size())));
    for (const std::int64_t itemBoxes : items) {
        // distinct products per order: take one out of the remaining line
        const auto at = static_cast<std::size_t>(random_.between(0, static_cast<std::int64_t>(line.size()) - 1));
        const Product& product = *line[at];
        line.erase(line.begin() + static_cast<std::ptrdiff_t>(at));

        const std::int64_t item = nextOrderItem_++;
        double shippedKg = 0;
        if (manifest) {
            for (const std::int64_t batchBoxes : split(random_, itemBoxes, random_.between(1, 4))) {
                const int age = static_cast<int>(chilled(product) ? random_.between(1, 10) : random_.between(5, 45));
                shippedKg += writeLots(newBatch(company, product, day - age), batchBoxes, item);
            }
        } else {
            shippedKg = static_cast<double>(itemBoxes * product.boxGrams) / 1000.0;
        }
        const std::int64_t cents = product.pricePerKgCents * random_.between(92, 108) / 100;
        const std::optional<double> price =
            random_.chance(1) ? std::nullopt : std::optional<double>(static_cast<double>(cents) / 100.0);
        insertRow(item_, item, order, product.sequencial, itemBoxes, shippedKg, price);
    }
}

Batch DemoWriter::newBatch(const Company& company, const Product& product, int day) {
    Batch batch{&company,     &product,     day,
                std::nullopt, std::nullopt, tableItems_.at({company.codigo, product.sequencial}),
                company.sif};
    if (random_.chance(70)) {
        // Slaughtered here from farm animals (GTA), or carcasses bought from an
        // inspected slaughterhouse (CSN): both traced to the reception item.
        const Source source = random_.chance(70) ? Source::Farm : Source::Slaughterhouse;
        batch.tracedItem = tracedItem(company, product, day, source);
        return batch;
    }
    const auto& resale = resale_.at(company.codigo);
    if (random_.chance(40)) {
        std::vector<const Resale*> earlier;
        for (const auto& reception : resale)
            if (reception.day <= day) earlier.push_back(&reception);
        if (!earlier.empty()) {
            const Resale& origin = *random_.pick(earlier);
            batch.originReception = origin.reception;
            if (origin.supplier->sif) batch.sif = *origin.supplier->sif;
            resaleTracedItem(origin.reception, product, *origin.supplier);
        }
    }
    return batch;
}

std::int64_t DemoWriter::tracedItem(const Company& company, const Product& product, int day, Source source) {
    const auto key = std::make_tuple(company.codigo, day, product.species, source);
    auto found = slaughterReceptions_.find(key);
    if (found == slaughterReceptions_.end()) {
        const Supplier& supplier = supplierFor(product.species, source);
        const std::int64_t reception = newReception(company, supplier, day - 1, true);
        found = slaughterReceptions_.emplace(key, std::make_pair(reception, &supplier)).first;
    }
    const auto [reception, supplier] = found->second;
    auto& item = receptionItems_[{reception, product.sequencial}];
    if (item) return *item;

    // The traced item names its own establishment, certificate and production
    // date; where it does not, the report falls back to the supplier's SIF, the
    // reception's certificate and the lot's printing date.
    std::optional<std::int64_t> sif;
    if (source == Source::Farm) sif = company.sif;
    else if (!random_.chance(60)) sif = supplier->sif;
    const std::string kind = source == Source::Farm ? "GTA" : "CSN";
    char document[32];
    std::snprintf(document, sizeof document, "%s %s-%06lld", kind.c_str(), supplier->uf.c_str(),
                  static_cast<long long>(random_.between(1, 999999)));
    item = nextTracedItem_++;
    insertRow(rastreado_, *item, reception, product.sequencial, random_.between(10, 60), sif,
              random_.chance(75) ? std::optional<std::string>(kind) : std::nullopt,
              random_.chance(80) ? std::optional<std::string>(document) : std::nullopt,
              random_.chance(88) ? std::optional<std::string>(calendar_.date(day)) : std::nullopt);
    return *item;
}

std::optional<std::int64_t> DemoWriter::resaleTracedItem(std::int64_t reception, const Product& product,
                                                         const Supplier& supplier) {
    const auto key = std::make_pair(reception, product.sequencial);
    if (const auto found = receptionItems_.find(key); found != receptionItems_.end()) return found->second;
    std::optional<std::int64_t> item;
    if (random_.chance(50)) {
        item = nextTracedItem_++;
        insertRow(rastreado_, *item, reception, product.sequencial, std::nullopt, supplier.sif, "CSN", std::nullopt,
                  std::nullopt);
        // Some receptions bring a product under two certificates: a second
        // traced item of the same product. Chosen from the keys, so the rest
        // of the data stays as the seed makes it.
        if ((reception * 31 + product.sequencial) % 3 == 0)
            insertRow(rastreado_, nextTracedItem_++, reception, product.sequencial, std::nullopt, supplier.sif, "CSN",
                      std::nullopt, std::nullopt);
    }
    receptionItems_[key] = item;
    return item;
}

double DemoWriter::writeLots(const Batch& batch, std::int64_t boxes, std::optional<std::int64_t> orderItem) {
    const std::string& printed = calendar_.date(batch.productionDay);
    std::int64_t shippedGrams = 0;
    for (std::int64_t box = 0; box < boxes; ++box) {
        const std::int64_t grams = batch.product->boxGrams * random_.between(920, 1080) / 1000;
        std::optional<std::int64_t> itemLot;
        if (orderItem) {
            // Most boxes ship at their produced weight; some lose a little on the way.
            const std::int64_t shipped = random_.chance(92) ? grams : grams - random_.between(50, 400);
            itemLot = nextItemLot_++;
            insertRow(itemLote_, *itemLot, *orderItem, static_cast<double>(shipped) / 1000.0);
            shippedGrams += shipped;
        }
        insertRow(lote_, nextLot_++, batch.company->codigo, batch.product->sequencial, batch.tableItem,
                  batch.tracedItem, batch.originReception, itemLot, static_cast<double>(grams) / 1000.0, printed,
                  batch.sif);
        if (++lotsWritten_ % 10000 == 0 && onLots_) onLots_(lotsWritten_);
    }
    return static_cast<double>(shippedGrams) / 1000.0;
}

void DemoWriter::writeStock(std::int64_t lots) {
    std::vector<int> shares;
    for (const auto& company : companies()) shares.push_back(company.share);
    while (lots > 0) {
        const Company& company = companies()[random_.weighted(shares)];
        const auto line = productsOf(company);
        const Product& product = *random_.pick(line);
        const std::int64_t boxes = std::min(lots, random_.between(5, 40));
        const int day = Calendar::kLastManifestDay - static_cast<int>(random_.between(0, 20));
        writeLots(newBatch(company, product, day), boxes, std::nullopt);
        lots -= boxes;
    }
}

}  // namespace dorvel::embedded::demo
