// R203 printed through the command line on the real layout and read back with
// pdftotext -layout: every manifest footer, every production-date footer's
// range, the TOTAL line and "Pag.:" on every page, against figures this test
// computes from the lots with SQL of its own. The data set holds what the
// report has to get right: a product with lots in both branches, a reception
// with two traced items of one product and untraced lots of it, a manifest
// that starts with the last product of the one before, more than 1,000 t.
#include "run_program.h"
#include "temp_dir.h"

#include "db/attached_database.h"
#include "db/demo/demo_data.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QRegularExpression>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// Runs one or several statements in a single call and turns an SQLite error into an exception that
// carries the failing SQL, so a broken fixture ends the test instead of leaving half the data
// behind unnoticed.
void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message is copied before sqlite3_free releases SQLite's buffer. A null pointer
        // becomes "?", because building a std::string from null is undefined.
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(message + "\n" + sql);
    }
}

// Rows of a query, each cell as text.
std::vector<std::vector<std::string>> rows(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(db));
    std::vector<std::vector<std::string>> out;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        std::vector<std::string> row;
        for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
            // SQLite returns a null pointer for an SQL NULL, which becomes an empty cell here. The
            // text is copied into the row because SQLite's pointer does not outlive the next step.
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            row.emplace_back(text ? text : "");
        }
        out.push_back(std::move(row));
    }
    sqlite3_finalize(stmt);
    return out;
}

// Pads the day to two digits, so 3 gives "2027-03-03" and the text dates sort in calendar order,
// which the min and max in productionRanges rely on.
std::string isoDay(int dayOfMarch) {
    char text[16];
    std::snprintf(text, sizeof text, "2027-03-%02d", dayOfMarch);
    return text;
}

// Company 1, March 2027 (after every demo order): manifests 990001 and
// 990002. Products 99001 and 99002; reception 990100 uses slaughter
// traceability and holds traced items 990201 and 990202 of product 99001
// (the first without a production date, so its lots keep their printing
// dates) and 990203 of product 99002.
void addFixture(sqlite3* db) {
    // The order items carry weight 0 and 0 boxes, so the expected figures come from the lots added
    // below. No lot refers to traced item 990202, although it shares reception and product with
    // 990201. Its date of 25/02/2027 must therefore not appear in a printed range.
    exec(db, R"SQL(
INSERT INTO dorvel_ven.produto (sequencial_produto, codigo_produto, descricao) VALUES
  (990001, 99001, 'Traseiro bovino com osso'), (990002, 99002, 'Dianteiro bovino');
INSERT INTO dorvel_mat.fornecedor (id_entidade, razao_social, sif) VALUES (990050, 'Fazenda Leitura', 4021);
INSERT INTO dorvel_ven.recepcao_produto (id_recepcao_produto, codigo_empresa, id_entidade, data_recepcao,
  tipo_certificado, certificado_sanitario, utiliza_rastreabilidade_abate) VALUES
  (990100, 1, 990050, '2027-02-20', 'GTA', 'GTA PR-990100', 1);
INSERT INTO dorvel_pcp.recepcao_item_rastreado (id_recepcao_item_rastreado, id_recepcao_produto,
  sequencial_produto, sif, tipo, documento, data_producao) VALUES
  (990201, 990100, 990001, NULL, NULL, NULL, NULL),
  (990202, 990100, 990001, 4021, 'GTA', 'GTA PR-2', '2027-02-25'),
  (990203, 990100, 990002, 4021, 'GTA', 'GTA PR-3', NULL);
INSERT INTO dorvel_pcp.item_tabela_pcp (id_item_tabela_pcp, codigo_empresa, sequencial_produto, descricao, sif) VALUES
  (990301, 1, 990001, 'Traseiro', 3001), (990302, 1, 990002, 'Dianteiro', 3001);
INSERT INTO dorvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, situacao, lacre_inspecao) VALUES
  (990001, 1, '2027-03-10 08:00:00', '2027-03-10 12:00:00', 'F', 'L-990001'),
  (990002, 1, '2027-03-12 08:00:00', '2027-03-12 12:00:00', 'F', 'L-990002');
INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido,
  data_faturamento, sequencial_romaneio) VALUES
  (990401, 1, 990401, 'Cliente Leitura', '2027-03-05', '2027-03-10', 990001),
  (990402, 1, 990402, 'Cliente Leitura', '2027-03-05', '2027-03-12', 990002);
INSERT INTO dorvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto,
  quantidade_caixas, peso) VALUES
  (990501, 990401, 990001, 0, 0), (990502, 990401, 990002, 0, 0), (990503, 990402, 990002, 0, 0);
)SQL");
    // Lots: id, product, table item, traced item, origin reception, order item, weight, printing day.
    std::int64_t lot = 990600;
    // The ids are passed as SQL text so that "NULL" can stand for a missing traced item or
    // reception. The counter is captured by reference and runs on across the calls: the four
    // groups take the ids 990601 to 990826, 226 lots in all.
    auto addLots = [&](int count, const char* product, const char* tableItem, const char* traced, const char* reception,
                       const char* orderItem, int firstDay, int days) {
        for (int i = 0; i < count; ++i) {
            ++lot;
            // The whole kilograms run from 4000 to 5500 in steps of 250, and the fraction has
            // three digits because it starts at 100. Lot 990601 gives 990601 % 7 = 3 and 990601 %
            // 900 = 601, so it weighs 4750.701 kg.
            const std::string weight = std::to_string(4000 + (lot % 7) * 250) + "." + std::to_string(100 + lot % 900);
            // Both rows share the lot number as their key and hold the same weight. The second row
            // points to the first, which is the link both expected-figure queries join on. The
            // printing day cycles from firstDay through firstDay + days - 1.
            exec(db, "INSERT INTO dorvel_ven.item_pedido_lote VALUES (" + std::to_string(lot) + ", " + orderItem +
                         ", " + weight +
                         ");"
                         "INSERT INTO dorvel_pcp.lote_entrada (id_lote_entrada, codigo_empresa, sequencial_produto, "
                         "id_item_tabela_pcp, id_rastreio_origem, id_recepcao_origem, id_item_pedido_lote, peso, "
                         "data_impressa, codigo_sif) VALUES (" +
                         std::to_string(lot) + ", 1, " + product + ", " + tableItem + ", " + traced + ", " + reception +
                         ", " + std::to_string(lot) + ", " + weight + ", '" + isoDay(firstDay + i % days) +
                         "', 3001);");
        }
    };
    // Manifest 990001: product 99001 traced (printing dates 1..24 March) and
    // untraced from the same reception (dates 20..28, partly the same days);
    // product 99002 traced.
    addLots(96, "990001", "990301", "990201", "NULL", "990501", 1, 24);
    // Days 20 to 24 also occur among the traced lots above, so traced and untraced lots of one
    // product meet on the same production date within one manifest.
    addLots(30, "990001", "990301", "NULL", "990100", "990501", 20, 9);
    // Forty lots over twenty days put two lots on each day from 3 to 22 March. Traced item 990203
    // has no production date, so these printing days count as the production dates.
    addLots(40, "990002", "990302", "990203", "NULL", "990502", 3, 20);
    // Manifest 990002: only product 99002, the last product of 990001.
    addLots(60, "990002", "990302", "NULL", "990100", "990503", 2, 25);
}

// Holds expected figures from SQL as well as figures read from the PDF, so the two can be compared
// field by field. Weights are in kilograms, and one lot counts as one box.
struct Figures {
    double weight = 0;
    long long boxes = 0;
};

// Per manifest, in manifest order: the shipped weight and the lot count.
std::vector<Figures> manifestFigures(sqlite3* db) {
    // The result is later compared by position with the footers in print order, so the query's
    // ordering by manifest number is part of the contract. The lower bound 990001 keeps the demo
    // manifests out of the sums.
    std::vector<Figures> out;
    for (const auto& r : rows(db,
                              "SELECT p.sequencial_romaneio, sum(ipl.peso), count(*) "
                              "FROM dorvel_pcp.lote_entrada l "
                              "JOIN dorvel_ven.item_pedido_lote ipl USING (id_item_pedido_lote) "
                              "JOIN dorvel_ven.item_pedido i USING (sequencial_item_pedido) "
                              "JOIN dorvel_ven.pedido p USING (sequencial_pedido) "
                              "WHERE p.sequencial_romaneio >= 990001 GROUP BY 1 ORDER BY 1"))
        out.push_back({std::stod(r[1]), std::stoll(r[2])});
    return out;
}

// Per manifest and product code: the earliest and latest production date of
// its lots, as dd/mm/yyyy.
std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> productionRanges(sqlite3* db) {
    // The key is text because the manifest number and product code come out of the PDF as text. A
    // traced item's own date wins over the printing date, and the left join keeps the untraced
    // lots, which an inner join would drop. Manifest 990001 with product 99001 gives 01/03/2027 to
    // 28/03/2027, and manifest 990002 with product 99002 gives 02/03/2027 to 26/03/2027.
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> out;
    for (const auto& r : rows(db,
                              "SELECT p.sequencial_romaneio, pr.codigo_produto, "
                              "strftime('%d/%m/%Y', min(coalesce(ri.data_producao, l.data_impressa))), "
                              "strftime('%d/%m/%Y', max(coalesce(ri.data_producao, l.data_impressa))) "
                              "FROM dorvel_pcp.lote_entrada l "
                              "LEFT JOIN dorvel_pcp.recepcao_item_rastreado ri "
                              "  ON ri.id_recepcao_item_rastreado = l.id_rastreio_origem "
                              "JOIN dorvel_ven.produto pr USING (sequencial_produto) "
                              "JOIN dorvel_ven.item_pedido_lote ipl USING (id_item_pedido_lote) "
                              "JOIN dorvel_ven.item_pedido i USING (sequencial_item_pedido) "
                              "JOIN dorvel_ven.pedido p USING (sequencial_pedido) "
                              "WHERE p.sequencial_romaneio >= 990001 GROUP BY 1, 2"))
        out[{r[0], r[1]}] = {r[2], r[3]};
    return out;
}

// "1.234.567,891" -> 1234567.891
double printedNumber(QString text) { return text.remove('.').replace(',', '.').toDouble(); }

}  // namespace

// Expected figures are taken from the database first, then the program runs as a separate process,
// and the printed text is read line by line as a small state machine that remembers the current
// manifest and product.
TEST(R203ReadBack, EveryFooterTheTotalAndThePageCountMatchTheLots) {
    TempDir folder;
    const auto database = folder.path() / "db";
    dorvel::embedded::DemoOptions options;
    options.lots = 50;
    options.seed = 3;
    dorvel::embedded::buildDemoDatabase(database, options);
    std::vector<Figures> manifests;
    std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> ranges;
    Figures total;
    {
        // The inner block ends this connection's life before the report program opens the same
        // database. The figures needed later are copied out into variables declared outside it.
        dorvel::embedded::AttachedDatabase conn(database);
        addFixture(conn.handle());
        manifests = manifestFigures(conn.handle());
        ranges = productionRanges(conn.handle());
    }
    ASSERT_EQ(manifests.size(), 2u);
    for (const Figures& m : manifests) {
        // The expected TOTAL is the sum over the manifests, so the query needs no second statement
        // for it.
        total.weight += m.weight;
        total.boxes += m.boxes;
    }
    // The 226 lots add up to about 1,073,934 kg, so the TOTAL needs two thousands separators.
    // Fewer or lighter lots in the fixture could bring it below this limit.
    ASSERT_GT(total.weight, 1'000'000.0) << "the data set ships more than 1,000 t";

    const QString pdf = QString::fromStdString((folder.path() / "r203.pdf").string());
    // The period covers both manifests, dated 10 and 12 March 2027, and the company matches the
    // fixture's rows. A date outside March would make a manifest vanish from the printout.
    const auto run = testsupport::runProgram(
        QStringLiteral(RELATORIOS_PROGRAM),
        {"r203", "--db", QString::fromStdString(database.string()), "--user", "demo", "--password", "demo", "--company",
         "1", "--from", "01/03/2027", "--to", "31/03/2027", "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = testsupport::pdfText(pdf);
    ASSERT_FALSE(text.isEmpty());

    // Requires "Lacre:" after the number, so a line that merely mentions a manifest does not start
    // a new one.
    const QRegularExpression manifestHeader(QStringLiteral("^\\s*Romaneio:\\s*(\\d+)\\s+Lacre:"));
    // Matches the fixture's five-digit codes 99001 and 99002 at the start of a line. Lines that
    // print no code do not match and keep the product seen before.
    const QRegularExpression detailCode(QStringLiteral("^\\s*(99\\d{3})\\s"));
    const QRegularExpression dateFooter(QStringLiteral(
        "Data de "
        "Produção\\s+(\\d\\d/\\d\\d/\\d{4})\\s+a\\s+(\\d\\d/\\d\\d/\\d{4})\\s+([0-9.]+,\\d{3})\\s+(\\d+)\\s*$"));
    // Anchored at both ends: a weight and a count with nothing else on the line is taken as a
    // manifest footer. Without the anchors, detail, date footer and TOTAL lines would match too.
    const QRegularExpression twoNumbers(QStringLiteral("^\\s*([0-9.]+,\\d{3})\\s+(\\d+)\\s*$"));
    const QRegularExpression totalLine(QStringLiteral("^\\s*TOTAL\\s+([0-9.]+,\\d{3})\\s+(\\d+)\\s*$"));

    // pdftotext ends each page with a form feed, so splitting leaves an empty piece after the last
    // page, which is skipped here. Blank pages are left out of the count below as well.
    const QStringList pages = text.split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    int pageCount = 0;
    for (const QString& page : pages)
        if (!page.trimmed().isEmpty()) ++pageCount;
    ASSERT_GE(pageCount, 2) << "the data set fills more than one page";

    // These live outside the page loop because a manifest or product may run on to the next page,
    // where its header or code need not be printed again.
    QString manifest, product;
    bool expectCode = false;
    std::vector<Figures> printedManifests;
    // Minus one cannot be a real sum, so a printout without a TOTAL line fails the last checks
    // with a recognisable value.
    Figures printedTotal{-1, -1};
    int dateFooters = 0;
    Figures sinceManifest;
    for (const QString& page : pages) {
        if (page.trimmed().isEmpty()) continue;
        // The total page count is expected right after "Pag.:" on every non-blank page. Multiline
        // mode lets $ match at a line end, since the footer need not be the last text of the page.
        const QRegularExpression pageFooter(QStringLiteral("Pag\\.:\\s*%1\\s*$").arg(pageCount),
                                            QRegularExpression::MultilineOption);
        EXPECT_TRUE(pageFooter.match(page).hasMatch()) << "no \"Pag.: " << pageCount << "\" on a page:\n"
                                                       << page.toStdString();
        for (const QString& line : page.split(QLatin1Char('\n'))) {
            if (const auto m = manifestHeader.match(line); m.hasMatch()) {
                manifest = m.captured(1);
                expectCode = true;
                // The running sums restart with the header, so the subtotal check below also
                // depends on a header being printed once per manifest. A repeat in the middle
                // would discard the subtotals gathered so far.
                sinceManifest = {};
                continue;
            }
            // Must be tried before the detail pattern further down. That pattern is not anchored
            // at the start, so the end of a date footer, second date, weight and count, would pass
            // for a detail line.
            if (const auto m = dateFooter.match(line); m.hasMatch()) {
                ++dateFooters;
                // The product is the last code read from a detail line, because the footer does
                // not name it. The ASSERT keeps the iterator from being used when the pair is
                // unknown.
                const auto expected = ranges.find({manifest.toStdString(), product.toStdString()});
                ASSERT_NE(expected, ranges.end()) << line.toStdString();
                EXPECT_EQ(m.captured(1).toStdString(), expected->second.first)
                    << manifest.toStdString() << " " << product.toStdString();
                EXPECT_EQ(m.captured(2).toStdString(), expected->second.second)
                    << manifest.toStdString() << " " << product.toStdString();
                sinceManifest.weight += printedNumber(m.captured(3));
                sinceManifest.boxes += m.captured(4).toLongLong();
                continue;
            }
            if (const auto m = totalLine.match(line); m.hasMatch()) {
                printedTotal = {printedNumber(m.captured(1)), m.captured(2).toLongLong()};
                continue;
            }
            if (const auto m = twoNumbers.match(line); m.hasMatch()) {
                printedManifests.push_back({printedNumber(m.captured(1)), m.captured(2).toLongLong()});
                // The production-date subtotals of a manifest add up to its footer.
                EXPECT_NEAR(sinceManifest.weight, printedManifests.back().weight, 0.0005);
                EXPECT_EQ(sinceManifest.boxes, printedManifests.back().boxes);
                continue;
            }
            if (line.contains(
                    QRegularExpression(QStringLiteral("\\d\\d/\\d\\d/\\d{4}\\s+[0-9.]+,\\d{3}\\s+\\d+\\s*$")))) {
                // A detail line: the first of a manifest names its product.
                const auto code = detailCode.match(line);
                // Manifest 990002 starts with 99002, the product that ended 990001. A layout that
                // suppresses repeated codes without starting afresh at a new manifest would leave
                // the code out here.
                if (expectCode)
                    EXPECT_TRUE(code.hasMatch()) << "manifest " << manifest.toStdString()
                                                 << " starts without its product: " << line.toStdString();
                if (code.hasMatch()) product = code.captured(1);
                expectCode = false;
            }
        }
    }
    // Has to stop the test on a mismatch, because the loop below indexes both lists with the same
    // position.
    ASSERT_EQ(printedManifests.size(), manifests.size()) << text.toStdString();
    for (std::size_t i = 0; i < manifests.size(); ++i) {
        // The tolerance is half of the last printed decimal, which absorbs floating-point noise
        // from the summing but not a wrong gram.
        EXPECT_NEAR(printedManifests[i].weight, manifests[i].weight, 0.0005) << "manifest footer " << i;
        EXPECT_EQ(printedManifests[i].boxes, manifests[i].boxes) << "manifest footer " << i;
    }
    // The fixture holds 28 + 20 + 25 = 73 combinations of manifest, product and production date.
    // The limit of 40 shows that the footer pattern really matched, so the range checks above did
    // not pass by being skipped.
    EXPECT_GT(dateFooters, 40);
    EXPECT_NEAR(printedTotal.weight, total.weight, 0.0005);
    EXPECT_EQ(printedTotal.boxes, total.boxes);
}
