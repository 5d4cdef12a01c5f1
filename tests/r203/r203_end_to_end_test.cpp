// Builds a demo database, runs R203 to PDF through the command line for a
// period and for one manifest, reads the PDF back with pdftotext and checks
// its TOTAL line against sums computed here with a query of the test's own.
#include "run_program.h"
#include "temp_dir.h"

#include "db/attached_database.h"
#include "db/demo/demo_data.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <QFile>
#include <QRegularExpression>

using testsupport::TempDir;

namespace {

// Serves both sides of the comparison: the sums from the database and the numbers read from the
// PDF.
struct Totals {
    long long boxes = 0;
    double weight = 0;
};

// Every shipped lot the report should count once: of the company's orders in
// the period (or of one manifest), either without a traced origin, or traced
// to a reception that uses slaughter traceability.
Totals expectedTotals(const std::filesystem::path& db, int company, const std::string& filter,
                      const std::vector<std::string>& values) {
    // A connection of the function's own, closed on return, so nothing stays open on the database
    // while the program runs.
    dorvel::embedded::AttachedDatabase conn(db);
    // The filter is joined into the statement and brings its own placeholders, which start at ?2
    // because ?1 is the company. The origin is tested with EXISTS instead of a join, so a lot with
    // several matching rows still counts once and its weight is added once. coalesce turns the
    // null sum of no rows into 0.
    const std::string sql =
        "SELECT count(*), coalesce(sum(ipl.peso), 0) "
        "FROM dorvel_pcp.lote_entrada l "
        "JOIN dorvel_ven.item_pedido_lote ipl ON ipl.id_item_pedido_lote = l.id_item_pedido_lote "
        "JOIN dorvel_ven.item_pedido i ON i.sequencial_item_pedido = ipl.sequencial_item_pedido "
        "JOIN dorvel_ven.pedido p ON p.sequencial_pedido = i.sequencial_pedido "
        "JOIN dorvel_ven.romaneio ro ON ro.sequencial_romaneio = p.sequencial_romaneio "
        "JOIN dorvel_ven.produto pr ON pr.sequencial_produto = l.sequencial_produto "
        "WHERE p.codigo_empresa = ?1 AND " +
        filter +
        " AND (l.id_rastreio_origem IS NULL OR EXISTS ("
        "  SELECT 1 FROM dorvel_pcp.recepcao_item_rastreado ri "
        "  JOIN dorvel_ven.recepcao_produto r ON r.id_recepcao_produto = ri.id_recepcao_produto "
        "  JOIN dorvel_pcp.item_tabela_pcp it ON it.id_item_tabela_pcp = l.id_item_tabela_pcp "
        "  WHERE ri.id_recepcao_item_rastreado = l.id_rastreio_origem AND r.utiliza_rastreabilidade_abate = 1))";
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(conn.handle(), sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(conn.handle()));
    sqlite3_bind_int(stmt, 1, company);
    // values[0] goes to ?2, values[1] to ?3. SQLITE_TRANSIENT makes SQLite copy each text.
    for (std::size_t i = 0; i < values.size(); ++i)
        sqlite3_bind_text(stmt, int(i + 2), values[i].c_str(), -1, SQLITE_TRANSIENT);
    Totals t;
    // An aggregate without GROUP BY gives one row even when nothing matches, so the count is then
    // 0 from the database itself.
    if (sqlite3_step(stmt) == SQLITE_ROW) {
        t.boxes = sqlite3_column_int64(stmt, 0);
        t.weight = sqlite3_column_double(stmt, 1);
    }
    sqlite3_finalize(stmt);
    return t;
}

// The numbers at the end of the TOTAL line: "1.234,567" and "89".
std::optional<Totals> printedTotals(const QString& text) {
    // The weight must have exactly three decimals and the boxes must end the line, which keeps
    // other lines with the word TOTAL out. MultilineOption lets ^ and $ match at line ends within
    // the text; without it they would match at the ends of the whole text alone.
    const QRegularExpression total(QStringLiteral("^\\s*TOTAL\\s+([0-9.]+,[0-9]{3})\\s+([0-9]+)\\s*$"),
                                   QRegularExpression::MultilineOption);
    const auto match = total.match(text);
    if (!match.hasMatch()) return std::nullopt;
    Totals t;
    // The dots have to go before the comma becomes one: "1.234,567" turns into "1234,567", then
    // "1234.567". In the other order the decimal point would be removed as well.
    t.weight = match.captured(1).remove('.').replace(',', '.').toDouble();
    t.boxes = match.captured(2).toLongLong();
    return t;
}

class R203EndToEnd : public ::testing::Test {
protected:
    // The demo database is built once and shared by the tests of this suite. The fixed seed and
    // number of lots keep the data the same from run to run.
    static void SetUpTestSuite() {
        folder = new TempDir();
        dorvel::embedded::DemoOptions options;
        options.lots = 6000;
        options.seed = 7;
        dorvel::embedded::buildDemoDatabase(folder->path() / "db", options);
    }
    static void TearDownTestSuite() {
        // Deletes the folder after the last test of the suite, since a plain static pointer would
        // not do it.
        delete folder;
        folder = nullptr;
    }
    // Valid between SetUpTestSuite and TearDownTestSuite, as the folder is null outside them.
    static std::filesystem::path database() { return folder->path() / "db"; }

    // Runs the real program with the login and company 1 filled in; the caller gives the period or
    // manifest. The company must agree with the one passed to expectedTotals and used in
    // someManifest.
    testsupport::ProgramResult runR203(const QStringList& selection, const QString& pdf) {
        QStringList args{"r203",   "--db",      QString::fromStdString(database().string()),
                         "--user", "demo",      "--password",
                         "demo",   "--company", "1"};
        args << selection << "--pdf" << pdf;
        return testsupport::runProgram(QStringLiteral(RELATORIOS_PROGRAM), args);
    }

    // Static because the suite's set-up and tear-down run without a test object.
    static TempDir* folder;
};
TempDir* R203EndToEnd::folder = nullptr;

// A manifest of company 1 that has lots, chosen from the data.
long long someManifest(const std::filesystem::path& db) {
    dorvel::embedded::AttachedDatabase conn(db);
    sqlite3_stmt* stmt = nullptr;
    // Joining the lines and lots leaves out orders without lots, and the largest group comes
    // first, so the manifest chosen is one with many lots to add up.
    sqlite3_prepare_v2(conn.handle(),
                       "SELECT p.sequencial_romaneio FROM dorvel_ven.pedido p "
                       "JOIN dorvel_ven.item_pedido i ON i.sequencial_pedido = p.sequencial_pedido "
                       "JOIN dorvel_ven.item_pedido_lote ipl ON ipl.sequencial_item_pedido = i.sequencial_item_pedido "
                       "WHERE p.codigo_empresa = 1 GROUP BY 1 ORDER BY count(*) DESC LIMIT 1",
                       -1, &stmt, nullptr);
    // Stays 0 when no row is found, which the calling test refuses before it runs the program.
    long long manifest = 0;
    if (sqlite3_step(stmt) == SQLITE_ROW) manifest = sqlite3_column_int64(stmt, 0);
    sqlite3_finalize(stmt);
    return manifest;
}

}  // namespace

TEST_F(R203EndToEnd, PeriodTotalsMatchTheDatabase) {
    TempDir out;
    const QString pdf = QString::fromStdString((out.path() / "periodo.pdf").string());
    // The command line takes dates with the day first, while the query below compares the same
    // days as year, month, day.
    const auto run = runR203({"--from", "01/03/2026", "--to", "31/03/2026"}, pdf);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = testsupport::pdfText(pdf);
    const auto printed = printedTotals(text);
    ASSERT_TRUE(printed) << "no TOTAL line in:\n" << text.left(3000).toStdString();
    // BETWEEN includes both ends, so lots billed on the 1st and on the 31st belong to the sum.
    const Totals expected =
        expectedTotals(database(), 1, "p.data_faturamento BETWEEN ?2 AND ?3", {"2026-03-01", "2026-03-31"});
    // An empty period would make the comparison prove nothing.
    ASSERT_GT(expected.boxes, 0);
    EXPECT_EQ(printed->boxes, expected.boxes);
    // Half of the last decimal printed: the PDF rounds the weight to three places, so it may
    // differ from the sum by that much and no more.
    EXPECT_NEAR(printed->weight, expected.weight, 0.0005);
    EXPECT_TRUE(text.contains(QStringLiteral("Período: 01/03/2026 a 31/03/2026")));
    EXPECT_TRUE(text.contains(QStringLiteral("Romaneio: < Todos >")));
}

TEST_F(R203EndToEnd, ManifestTotalsMatchTheDatabase) {
    const long long manifest = someManifest(database());
    ASSERT_GT(manifest, 0);
    TempDir out;
    const QString pdf = QString::fromStdString((out.path() / "romaneio.pdf").string());
    const auto run = runR203({"--manifest", QString::number(manifest)}, pdf);
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QString text = testsupport::pdfText(pdf);
    const auto printed = printedTotals(text);
    ASSERT_TRUE(printed) << text.left(3000).toStdString();
    // The same sums with the manifest in place of the period. There is one value, so the filter
    // uses ?2 alone.
    const Totals expected = expectedTotals(database(), 1, "p.sequencial_romaneio = ?2", {std::to_string(manifest)});
    ASSERT_GT(expected.boxes, 0);
    EXPECT_EQ(printed->boxes, expected.boxes);
    EXPECT_NEAR(printed->weight, expected.weight, 0.0005);
    EXPECT_TRUE(text.contains(QStringLiteral("Romaneio: %1").arg(manifest)));
}

TEST_F(R203EndToEnd, RefusalsExitWithTheWindowsMessage) {
    TempDir out;
    const QString pdf = QString::fromStdString((out.path() / "x.pdf").string());
    struct Case {
        QStringList selection;
        QString message;
    };
    // In order: a period without data, an end before its start, a missing start, a missing end,
    // and a manifest that does not exist. Each must print its message on the error stream and exit
    // with 1.
    const Case cases[] = {
        {{"--from", "01/01/2001", "--to", "31/01/2001"}, "Não há dados para a Impressão do Relatório!"},
        {{"--from", "10/03/2026", "--to", "01/03/2026"}, "Atenção! A Data Inicial não pode ser maior que a Data Final"},
        {{"--to", "01/03/2026"}, "ATENÇÃO: É necessário informar a data inicial"},
        {{"--from", "01/03/2026"}, "ATENÇÃO: É necessário informar a data final"},
        {{"--manifest", "987654321"}, "Romaneio Inválido"},
    };
    for (const auto& c : cases) {
        const auto run = runR203(c.selection, pdf);
        EXPECT_EQ(run.exitCode, 1) << c.selection.join(' ').toStdString();
        EXPECT_TRUE(run.err.contains(c.message)) << run.err.toStdString();
    }
    // The runs share one path in a new folder, so a file here would mean that a refused run had
    // still written one.
    EXPECT_FALSE(QFile::exists(pdf));
}

TEST_F(R203EndToEnd, ProgressShowsOnATerminalAndNowhereElse) {
    TempDir out;
    const QString pdf = QString::fromStdString((out.path() / "progresso.pdf").string());
    const QStringList selection{"--from", "01/01/2026", "--to", "31/12/2026"};
    // runProgram catches the error stream, so it is no terminal. Progress must then stay silent,
    // down to the carriage returns that would clutter a log.
    const auto piped = runR203(selection, pdf);
    ASSERT_EQ(piped.exitCode, 0) << piped.err.toStdString();
    EXPECT_FALSE(piped.err.contains(QStringLiteral("Consultando"))) << piped.err.toStdString();
    EXPECT_FALSE(piped.err.contains(QLatin1Char('\r')));

    // script(1) runs the program on a terminal of its own.
    QStringList command{QStringLiteral(RELATORIOS_PROGRAM),
                        "r203",
                        "--db",
                        QString::fromStdString(database().string()),
                        "--user",
                        "demo",
                        "--password",
                        "demo",
                        "--company",
                        "1"};
    command << selection << "--pdf" << pdf;
    // script takes the command as one text for a shell, so each word is put in single quotes. A
    // quote inside a word closes the quoting, adds an escaped quote and opens it again: it's
    // becomes 'it'\''s'.
    for (QString& word : command)
        word = QLatin1Char('\'') + word.replace(QLatin1Char('\''), QStringLiteral("'\\''")) + QLatin1Char('\'');
    // -q drops script's own messages, -e passes on the program's exit code, -f flushes as it goes
    // and -c gives the command. The recording goes to /dev/null.
    const auto onTerminal =
        testsupport::runProgram(QStringLiteral("script"), {"-qefc", command.join(QLatin1Char(' ')), "/dev/null"});
    ASSERT_EQ(onTerminal.exitCode, 0) << onTerminal.out.toStdString() << onTerminal.err.toStdString();
    // On a terminal the two streams of the program arrive together, so progress is looked for in
    // the standard output of script. The leading carriage return is what lets a message overwrite
    // the one before it.
    EXPECT_TRUE(onTerminal.out.contains(QStringLiteral("\rConsultando o banco de dados...")))
        << onTerminal.out.toStdString();
    EXPECT_TRUE(onTerminal.out.contains(QStringLiteral("\rGerando página 1"))) << onTerminal.out.toStdString();
    EXPECT_TRUE(onTerminal.out.contains(QStringLiteral("R203 written to")));
}
