// The spreadsheet files, read back with openpyxl.
#include "platform/xlsx/workbook.h"
#include "export_fixture.h"
#include "output/dataset_workbooks.h"
#include "output_fixture.h"
#include "platform/i18n/format_settings.h"

#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace output_test;

namespace {
// A file that cannot be opened gives the same empty array as an empty file.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Builds an expected row in the form readWorkbook returns: the cell's type, a colon and its value,
// or "empty" for a cell without one.
QStringList row(std::initializer_list<const char*> cells) {
    QStringList list;
    for (const char* cell : cells) list << QString::fromUtf8(cell);
    return list;
}
// The field names as both engines give them, in upper case as Oracle folds
// unquoted names.
QStringList header() {
    return row({"str:CODIGO", "str:DESCRICAO", "str:CAIXAS", "str:PESO", "str:PRODUCAO", "str:NOTA"});
}
}  // namespace

// Members are built before a test's body and destroyed in reverse order, so the default formats
// hold through the whole test and end before the database goes. The readable workbook depends on
// them when it reads 01/03/2024 as 1 March.
class WorkbookTest : public ::testing::Test {
protected:
    ExportDatabase db;
    platform::i18n::ScopedFormatSettings formats{platform::i18n::FormatSettings{}};
};

TEST_F(WorkbookTest, DatasetWorkbookHasTypedCellsUnderTheFieldNamesAndAnEmptySecondSheet) {
    auto query = db.openProducts();
    const QString path = db.file(QStringLiteral("produtos"));  // no extension: used as it is
    output::writeDatasetWorkbook(*query, path);
    EXPECT_TRUE(query->eof()) << "the dataset is left past its last record";

    const auto sheets = readWorkbook(path);
    // The sheets are indexed below, so a wrong count has to stop the test here.
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(sheets[0].name, QStringLiteral("Relatório"));
    EXPECT_EQ(sheets[1].name, QStringLiteral("Sheet2"));
    EXPECT_TRUE(sheets[1].rows.empty());
    EXPECT_TRUE(sheets[0].widths.empty());
    // Cells take their type from the dataset's column and not from what the text looks like: code
    // 00123 keeps its zeros and the note 01/03/2024 stays a string. The readable workbook treats
    // both differently.
    const std::vector<QStringList> expected{
        header(),
        row({"str:00123", "str:Picanha Maturada", "int:12", "float:1234.5", "date:2024-02-01T00:00:00", "empty"}),
        // Nulls: 0 in the number columns, the date-time 0 in the date column.
        row({"str:00456", "str:Fraldinha", "int:0", "int:0", "time:00:00:00", "str:01/03/2024"}),
        row({"str:A-77", "str:Costela Especial com Osso", "int:3", "float:7.25", "date:2024-02-10T00:00:00",
             "str:lote 9"}),
    };
    EXPECT_EQ(sheets[0].rows, expected);
}

// A sum of weights given to the gram is written as that decimal, as the
// server's number column holds it, not with the noise of adding binary
// numbers (20.7 + 20.7 + 20.7 gives 62.099999999999994 in doubles).
TEST_F(WorkbookTest, SummedWeightsAreWrittenAsTheirDecimal) {
    // The query below finds these weights by their note, 'pesagem', which keeps the fixture's own
    // products out of the sum.
    db.addWeights({20.7, 20.7, 20.7});
    platform::db::Query query;
    query.setText("select sum(peso) peso from dorvel_ven.produto_exportacao where nota = 'pesagem'");
    query.open();
    const QString path = db.file(QStringLiteral("soma.xlsx"));
    output::writeDatasetWorkbook(query, path);
    // The first export left the query past its last record, yet this file must hold the row too,
    // so the writer has to go back to the first record by itself.
    output::writeReadableWorkbook(query, db.file(QStringLiteral("soma-legivel.xlsx")), 0);
    EXPECT_EQ(readWorkbook(path)[0].rows, (std::vector<QStringList>{row({"str:PESO"}), row({"float:62.1"})}));
    EXPECT_EQ(readWorkbook(db.file(QStringLiteral("soma-legivel.xlsx")))[0].rows,
              (std::vector<QStringList>{row({"str:PESO"}), row({"float:62.1"})}));
}

TEST_F(WorkbookTest, DatasetWorkbookOfNoRecordsHoldsTheHeaderOnlyAndReplacesAnOldFile) {
    const QString path = db.file(QStringLiteral("vazio.xlsx"));
    {
        // The block closes the file, and so flushes its text, before the workbook is written over
        // it. If the old bytes survived, reading the path back as a workbook would fail.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("not a workbook");
    }
    // No product has this code, so the dataset is open but has no record.
    auto query = db.openProducts("codigo = 'nenhum'");
    output::writeDatasetWorkbook(*query, path);
    const auto sheets = readWorkbook(path);
    ASSERT_EQ(sheets.size(), 2u);
    ASSERT_EQ(sheets[0].rows.size(), 1u);
    EXPECT_EQ(sheets[0].rows[0].first(), header().first());
}

TEST_F(WorkbookTest, ReadableWorkbookReadsNumbersAndDatesFromTheTextsAndWidensColumns) {
    auto query = db.openProducts();
    const QString path = db.file(QStringLiteral("automacao.xlsx"));
    // A column count of 0 takes the whole dataset, here six columns.
    output::writeReadableWorkbook(*query, path, 0);
    const auto sheets = readWorkbook(path);
    ASSERT_EQ(sheets.size(), 1u);
    // A null leaves its cell empty here, where the dataset workbook writes 0. "A-77" and "lote 9"
    // do not read as a number or a date and stay text.
    const std::vector<QStringList> expected{
        header(),
        // A code with leading zeros reads as a number; a text that reads as a date is a date.
        row({"int:123", "str:Picanha Maturada", "int:12", "float:1234.5", "date:2024-02-01T00:00:00", "empty"}),
        row({"int:456", "str:Fraldinha", "empty", "empty", "empty", "date:2024-03-01T00:00:00"}),
        row({"str:A-77", "str:Costela Especial com Osso", "int:3", "float:7.25", "date:2024-02-10T00:00:00",
             "str:lote 9"}),
    };
    EXPECT_EQ(sheets[0].rows, expected);
    // Widths: a name longer than 8.43 gets its length + 3, a value longer than
    // the column its length + 10; short columns keep the default width.
    const std::map<QString, double> wanted{{"B", 16 + 10}, {"E", 10 + 10}, {"F", 10 + 10}};
    // An equal count also proves that no further column was given a width.
    ASSERT_EQ(sheets[0].widths.size(), wanted.size());
    for (const auto& [column, width] : wanted) {
        ASSERT_TRUE(sheets[0].widths.count(column)) << column.toStdString();
        EXPECT_NEAR(sheets[0].widths.at(column), width, 1.0) << column.toStdString();
    }
}

TEST_F(WorkbookTest, ReadableWorkbookTakesTheFirstColumnsAndLeavesNoHeaderWithoutRecords) {
    auto query = db.openProducts();
    const QString firstTwo = db.file(QStringLiteral("duas.xlsx"));
    output::writeReadableWorkbook(*query, firstTwo, 2);
    const auto sheets = readWorkbook(firstTwo);
    ASSERT_EQ(sheets.size(), 1u);
    // The header and the three products: a limit on columns must not drop rows.
    ASSERT_EQ(sheets[0].rows.size(), 4u);
    for (const QStringList& cells : sheets[0].rows) EXPECT_EQ(cells.size(), 2);

    // Without records this writer leaves out even the field names, unlike writeDatasetWorkbook,
    // which still writes its header.
    auto none = db.openProducts("codigo = 'nenhum'");
    const QString empty = db.file(QStringLiteral("sem_registros.xlsx"));
    output::writeReadableWorkbook(*none, empty, 0);
    EXPECT_TRUE(readWorkbook(empty).at(0).rows.empty());

    // The dataset has six columns, so asking for seven is refused instead of being cut to six.
    EXPECT_THROW(output::writeReadableWorkbook(*query, db.file(QStringLiteral("demais.xlsx")), 7),
                 std::invalid_argument);
}

TEST_F(WorkbookTest, AFailedWriteLeavesAnEarlierFileAsItWas) {
    const QString path = db.file(QStringLiteral("anterior.xlsx"));
    auto query = db.openProducts();
    output::writeDatasetWorkbook(*query, path);
    // The bytes are taken before the failing export, to be compared with what is on disk after it.
    const QByteArray before = [&] {
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    query->close();  // a closed dataset cannot be exported
    EXPECT_ANY_THROW(output::writeDatasetWorkbook(*query, path));
    QFile after(path);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), before);

    auto again = db.openProducts();
    // The folder "sem" does not exist, and the writer reports that instead of creating it.
    EXPECT_THROW(output::writeDatasetWorkbook(*again, db.file(QStringLiteral("sem/pasta.xlsx"))),
                 platform::xlsx::XlsxError);
}

TEST_F(WorkbookTest, AFullDiskNamesTheCauseAndLeavesTheEarlierFileAndNoPartOfTheNewOne) {
    const QString path = db.file(QStringLiteral("cheio.xlsx"));
    output::writeDatasetWorkbook(*db.openProducts(), path);
    const QByteArray before = bytesOf(path);
    // The folder's list is kept as well as the bytes, so that a temporary file left beside the
    // workbook is noticed.
    const QStringList filesBefore = QDir(QFileInfo(path).path()).entryList(QDir::Files);
    std::string reason;
    {
        // The query is opened before the limit starts. The limit ends with the block, ahead of the
        // query, so the checks below run without it.
        auto query = db.openProducts();
        const FileSizeLimit fullDisk(1024);
        try {
            output::writeDatasetWorkbook(*query, path);
        } catch (const platform::xlsx::XlsxError& error) {
            reason = error.what();
        }
    }
    // The reason is still empty when no XlsxError was thrown, which means the writer took the cut
    // file for a good one.
    EXPECT_NE(reason, "") << "a workbook cut at 1 KB was reported as written";
    EXPECT_NE(reason.find("cheio.xlsx"), std::string::npos) << reason;
    EXPECT_EQ(bytesOf(path), before);
    EXPECT_EQ(QDir(QFileInfo(path).path()).entryList(QDir::Files), filesBefore);
}
