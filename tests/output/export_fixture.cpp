/*
 * Builds the product table that the export tests read, on either database engine. The constructor
 * creates the table and three rows directly through the test database and then sets up the host
 * connection; openProducts hands out opened queries, while addProducts and addWeights insert
 * further rows directly. Add rows before opening the query that is meant to return them. Output
 * paths all lie in the fixture's temporary folder.
 */
#include "export_fixture.h"

namespace output_test {

namespace {
bool onServer(const testsupport::TestDatabase& db) { return db.engine() == testsupport::Engine::Server; }
}  // namespace

ExportDatabase::ExportDatabase() {
    // The server's types as each engine spells them (a date with its time on the server).
    db_.sql(std::string(onServer(db_) ? "CREATE TABLE dorvel_ven.produto_exportacao (codigo varchar(10), "
                                        "descricao varchar(60), caixas integer, peso numeric, producao timestamp(0), "
                                        "nota varchar(40));"
                                      : "CREATE TABLE dorvel_ven.produto_exportacao (codigo VARCHAR2(10), "
                                        "descricao VARCHAR2(60), caixas INTEGER, peso NUMBER, producao DATE, "
                                        "nota VARCHAR2(40));") +
            "INSERT INTO dorvel_ven.produto_exportacao VALUES"
            "  ('00123', 'Picanha Maturada', 12, 1234.5, '2024-02-01', NULL),"
            "  ('00456', 'Fraldinha', NULL, NULL, NULL, '01/03/2024'),"
            "  ('A-77', 'Costela Especial com Osso', 3, 7.25, '2024-02-10', 'lote 9');");
    host_ = std::make_unique<testsupport::HostConnection>(db_, "Data_Base");
}

// `where` is a bare condition pasted into the SQL: `codigo = 'A-77'` becomes ` where codigo =
// 'A-77'`.
std::unique_ptr<platform::db::Query> ExportDatabase::openProducts(const std::string& where) {
    auto query = std::make_unique<platform::db::Query>();
    query->setText(
        "select codigo, descricao, caixas, peso, producao, nota\n"
        "  from dorvel_ven.produto_exportacao\n" +
        (where.empty() ? std::string() : " where " + where + "\n") + " order by codigo");
    query->open();
    return query;
}

void ExportDatabase::addWeights(const std::vector<double>& weights) {
    // Codes restart at P0 on each call, and to_string writes six decimals, so 7.25 goes in as
    // 7.250000.
    for (std::size_t i = 0; i < weights.size(); ++i)
        db_.sql("INSERT INTO dorvel_ven.produto_exportacao (codigo, peso, nota) VALUES ('P" + std::to_string(i) +
                "', " + std::to_string(weights[i]) + ", 'pesagem');");
}

void ExportDatabase::addProducts(int count) {
    // Both spellings pad to five digits, 7 giving B00007, and agree up to 99999.
    const std::string code = onServer(db_) ? "'B' || lpad(i::text, 5, '0')" : "printf('B%05d', i)";
    // The recursion starts from an unconditional row 1, so a count below 1 still inserts one
    // product.
    db_.sql(
        "INSERT INTO dorvel_ven.produto_exportacao"
        " WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(count) +
        ")"
        " SELECT " +
        code + ", 'Lote', i, i * 1.5, '2024-03-01', NULL FROM n;");
}

QString ExportDatabase::file(const QString& name) const {
    return QString::fromStdString((files_.path() / name.toStdString()).string());
}

}  // namespace output_test
