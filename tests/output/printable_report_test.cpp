// A report bound to a query: the pipeline over the query, and printing on
// each output device, read back with pdftotext.
#include "output/printable_report.h"
#include "export_fixture.h"
#include "output_fixture.h"
#include "platform/i18n/format_settings.h"
#include "platform/report/elements.h"
#include "platform/ui/testing/scripted_modal.h"
#include "report_data/query_pipeline.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QPrintDialog>
#include <QPrinter>
#include <QTemporaryDir>

using namespace output_test;
using platform::ui::ScriptedModal;

namespace {

// A one-line-per-product report over the products query.
void buildProductLayout(platform::report::Report& layout) {
    namespace r = platform::report;
    // Band heights are in millimetres.
    layout.detail.heightMm = 5;
    const std::pair<const char*, double> fields[] = {{"CODIGO", 5}, {"DESCRICAO", 25}, {"PESO", 110}};
    for (const auto& [column, left] : fields) {
        // The reference matters: the settings must land on the element held by the band, not on a
        // copy.
        auto& field = layout.detail.add<r::DataField>();
        field.column = QString::fromLatin1(column);
        field.font = r::FontSpec(QStringLiteral("Arial"), 9);
        field.box = {left, 0.5, 80, 4};
    }
    layout.summary.heightMm = 6;
    // Placed at 110, the same left edge as PESO, so the total stands under the column it adds up.
    // The pattern's comma and dot only mark the places of the separators: the printed total reads
    // 1.241,750.
    auto& total = layout.summary.add<r::SumField>();
    total.column = QStringLiteral("PESO");
    total.format = QStringLiteral("#,##0.000");
    total.font = r::FontSpec(QStringLiteral("Arial"), 9).withBold();
    total.box = {110, 1, 40, 4};
}

class PrintableReportTest : public ::testing::Test {
protected:
    // The members below are constructed before SetUp runs, so their construction cannot count on
    // this call.
    void SetUp() override { app(); }
    ExportDatabase db;
    // Default format settings are held for the fixture's whole life, because the expected texts
    // contain formatted numbers.
    platform::i18n::ScopedFormatSettings formats{platform::i18n::FormatSettings{}};
    // Qt removes the directory and the PDF files in it when the fixture is destroyed.
    QTemporaryDir dir;
};

}  // namespace

TEST_F(PrintableReportTest, TheQueryPipelineWalksTheRowsFromTheStartEachTime) {
    auto query = db.openProducts();
    // The pipeline works on this very query and not on a copy, as closing the query further down
    // makes first() throw.
    report_data::QueryPipeline pipeline(*query);
    ASSERT_EQ(pipeline.columnCount(), 6);
    EXPECT_EQ(pipeline.columnIndex(QStringLiteral("PESO")), 3) << "columns are found without regard to case";
    // The second walk begins after next() has returned false, so first() has to rewind from the
    // end of the rows.
    for (int walk = 0; walk < 2; ++walk) {
        ASSERT_TRUE(pipeline.first());
        EXPECT_EQ(pipeline.value(0).toString(), QStringLiteral("00123"));
        EXPECT_EQ(pipeline.value(2).metaType().id(), QMetaType::LongLong);
        EXPECT_DOUBLE_EQ(pipeline.value(3).toDouble(), 1234.5);
        EXPECT_EQ(pipeline.value(4).toDate(), QDate(2024, 2, 1));
        EXPECT_TRUE(pipeline.value(5).isNull());
        // Two steps lead from the first row to the third and last one, so the next step returns
        // false.
        ASSERT_TRUE(pipeline.next());
        ASSERT_TRUE(pipeline.next());
        EXPECT_EQ(pipeline.value(0).toString(), QStringLiteral("A-77"));
        EXPECT_FALSE(pipeline.next());
    }
    query->close();
    EXPECT_THROW(pipeline.first(), std::runtime_error);
}

TEST_F(PrintableReportTest, PrintsOnTheDeviceItIsSetTo) {
    auto query = db.openProducts();
    report_data::QueryPipeline pipeline(*query);
    platform::report::Report layout;
    buildProductLayout(layout);
    output::PrintableReport report(layout, pipeline);

    // The screen has no printing of its own.
    EXPECT_THROW(report.print(), std::logic_error);

    // The PDF file device.
    const QString pdf = dir.filePath(QStringLiteral("produtos.pdf"));
    report.deviceType = output::OutputDevice::PdfFile;
    report.textFileName = pdf;
    EXPECT_TRUE(report.print());
    const QString text = pdfText(pdf);
    // The last text is the total, not a row's value: the first product weighs 1234.5 and the
    // others add 7.25, which gives 1241.75.
    for (const char* expected : {"00123", "Picanha Maturada", "Costela Especial com Osso", "1.241,750"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();

    // The printer: its dialog first; cancelling prints nothing.
    const QString printed = dir.filePath(QStringLiteral("impressora.pdf"));
    report.deviceType = output::OutputDevice::Printer;
    report.allowPrintToFile = true;
    // PDF output to a file lets the printer path be read back like the file device. Both settings
    // stay on the report's printer for the later prints.
    report.printer().setOutputFormat(QPrinter::PdfFormat);
    report.printer().setOutputFileName(printed);
    {
        ScriptedModal modal;  // no script: the dialog is cancelled
        EXPECT_FALSE(report.print());
        EXPECT_EQ(modal.shown(), std::vector<QString>{"PrintDialog"});
    }
    // This has to be checked before the accepted print below, which creates the file.
    EXPECT_FALSE(QFile::exists(printed));
    {
        ScriptedModal modal;
        modal.then([](QDialog& dialog) {
            auto& print = static_cast<QPrintDialog&>(dialog);
            // The option follows allowPrintToFile, set to true above, while printing the current
            // page is not offered.
            EXPECT_TRUE(print.testOption(QAbstractPrintDialog::PrintToFile));
            EXPECT_FALSE(print.testOption(QAbstractPrintDialog::PrintCurrentPage));
            print.done(QDialog::Accepted);
        });
        EXPECT_TRUE(report.print());
    }
    EXPECT_TRUE(pdfText(printed).contains(QStringLiteral("Fraldinha")));

    // Without the dialog, straight to the printer.
    QFile::remove(printed);
    report.showPrintDialog = false;
    {
        // An unscripted modal cancels a dialog, so a dialog appearing here would make print()
        // return false as well as raise the count.
        ScriptedModal modal;
        EXPECT_TRUE(report.print());
        EXPECT_EQ(modal.count(), 0);
    }
    // Three rows of 5 mm and a summary of 6 mm take 21 mm, which fits on one page.
    EXPECT_EQ(pdfPageCount(printed), 1);
}
