// The accounting-inconsistency window on its own: grid, footer, header
// texts and the printed report, over rows recorded in the session's table.
#include "errors_fixture.h"

#include "dbhelpers/query_helpers.h"
#include "errors/inconsistency_grid.h"
#include "errors/inconsistency_window.h"
#include "output/printable_report.h"
#include "platform/core/day_count.h"
#include "platform/db/query.h"
#include "platform/i18n/format_settings.h"
#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/ui/testing/scripted_modal.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <QHeaderView>
#include <QPrintDialog>
#include <QPrinter>
#include <QProcess>
#include <QTableView>
#include <QTest>
#include <QToolButton>

using namespace errors_test;
using platform::ui::ScriptedModal;

namespace {

// Gives 531 characters, well past the grid's 250. The closing word serves as an end mark: finding
// it in a printout proves that the description was not cut.
QString longDescription() {
    QString text = "Lançamento sem conta contábil:";
    for (int i = 1; i <= 9; ++i) text += QString(" item %1 picanha bovina resfriada sem conta de receita;").arg(i);
    return text + " FIMDADESCRICAO";
}

// The unnamed first parameter makes each caller hold a database; the insert itself runs on
// whatever connection that object has open.
void record(ErrorsDatabase&, int empresa, const char* data, int chave, const char* especie, const char* documento,
            const QString& descricao) {
    platform::db::Query q;
    q.setText(
        "insert into dorvel_fis.inconsistencia_contabilizacao "
        "(codigo_empresa, data, chave, especie, documento, descricao_erro) "
        "values (:empresa, :data, :chave, :especie, :documento, :descricao)");
    q.bind("empresa", empresa);
    q.bind("data", std::string(data));
    q.bind("chave", chave);
    q.bind("especie", std::string(especie));
    q.bind("documento", std::string(documento));
    q.bind("descricao", descricao.toStdString());
    q.execute();
}

// Lets pdftotext write to standard output, keeping the page layout, and waits up to 30 seconds. If
// the program cannot be started the result is empty, so the callers' text checks fail instead of
// passing unnoticed.
QString pdfText(const QString& path) {
    QProcess reader;
    reader.start("pdftotext", {"-layout", path, "-"});
    reader.waitForFinished(30000);
    return QString::fromUtf8(reader.readAllStandardOutput());
}

}  // namespace

class InconsistencyWindow : public ::testing::Test {
protected:
    void SetUp() override {
        app();
        // The rows go in against the expected order. The latest date comes first, and the two rows
        // of 2 March have NOTA before CONHECIMENTO, so the grid must sort by both date and kind.
        // One row belongs to company 2 and must be listed although the current company is 1.
        record(db, 1, "2026-03-05", 7, "PEDIDO", "600",
               "Pedido ainda não faturado: não há data para o lançamento contábil.");
        record(db, 1, "2026-03-02", 11, "NOTA", "501", longDescription());
        record(db, 2, "2026-03-02", 12, "CONHECIMENTO", "88", "Empresa sem conta contábil de clientes.");
    }
    ErrorsDatabase db;
};

TEST_F(InconsistencyWindow, GridColumnsOrderCutDescriptionAndFooter) {
    // Constructing the window is enough to load the rows, so they must be recorded beforehand. The
    // checks below make no separate call to open them.
    TF_ProcessarContabilizacaoInconsistencia window;
    QTableView* view = window.cxGrid1->view();
    const QAbstractItemModel* model = view->model();

    const QStringList headers{"Empresa", "Data", "Chave", "Espécie", "Documento", "Descrição"};
    ASSERT_EQ(model->columnCount(), 6);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(model->headerData(c, Qt::Horizontal).toString(), headers[c]);
        EXPECT_EQ(model->headerData(c, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
    }
    // Only five widths are fixed; the sixth column stretches and so has no width to compare.
    const int widths[] = {76, 74, 69, 126, 146};
    for (int c = 0; c < 5; ++c) EXPECT_EQ(view->columnWidth(c), widths[c]) << headers[c].toStdString();
    EXPECT_TRUE(view->horizontalHeader()->stretchLastSection()) << "the description takes the rest of the row";

    ASSERT_EQ(model->rowCount(), 3);
    auto cell = [&](int r, int c) { return model->index(r, c).data().toString(); };
    EXPECT_EQ(cell(0, 3), "CONHECIMENTO") << "by date, then kind of document";
    EXPECT_EQ(cell(1, 3), "NOTA");
    EXPECT_EQ(cell(2, 3), "PEDIDO");
    EXPECT_EQ(cell(1, 1), "02/03/2026");
    EXPECT_EQ(cell(2, 0), "1");
    EXPECT_EQ(cell(2, 2), "7");
    EXPECT_EQ(cell(1, 5), longDescription().left(250)) << "the grid shows the first 250 characters";
    // The cut is made for display only. The row behind the grid keeps all 531 characters, and the
    // report depends on that.
    EXPECT_EQ(window.inconsistencies()[1].descricaoErro, longDescription());
    EXPECT_EQ(window.cxGrid1->footerText(), "Total:3");

    EXPECT_EQ(window.windowTitle(), "Inconsistências Contábeis");
    EXPECT_EQ(window.size(), QSize(885, 560));
    EXPECT_NE(window.minimumSize(), window.maximumSize()) << "resizable";
    EXPECT_TRUE(window.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(window.B_Imprime->text(), "&Imprime");
    EXPECT_EQ(window.B_Imprime->toolTip(), "Imprimir o relatório");
    // The window is shown before positions are compared, because the layout gives the buttons and
    // the grid their final places only then.
    platform::ui::showActive(window);
    EXPECT_LT(window.B_Sair->x(), window.ToolButton1->x());
    EXPECT_LT(window.ToolButton1->x(), window.B_Imprime->x());
    EXPECT_GE(window.cxGrid1->mapTo(&window, QPoint(0, 0)).y(), window.Panel_ToolBar->height())
        << "the grid lies below the tool strip";
    if (const QByteArray path = qgetenv("INCONSISTENCY_WINDOW_SNAPSHOT"); !path.isEmpty()) {
        EXPECT_TRUE(window.grab().save(QString::fromLocal8Bit(path)));
    }
    window.close();
}

TEST_F(InconsistencyWindow, FooterCountsWithTheThousandsSeparator) {
    // Removes the three rows from SetUp; with them still there the footer would read 1.237.
    db.execute("BEGIN DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; END;");
    for (int i = 0; i < 1234; ++i) record(db, 1, "2026-03-02", i, "PEDIDO", "1", "Pedido sem itens para contabilizar.");
    TF_ProcessarContabilizacaoInconsistencia window;
    EXPECT_EQ(window.inconsistencyCount(), 1234);
    EXPECT_EQ(window.cxGrid1->footerText(), "Total:1.234");
    {
        platform::i18n::FormatSettings english;
        english.decimalSeparator = '.';
        english.thousandSeparator = ',';
        // The English separators apply only inside this block, and the earlier settings return at
        // its end. The same number then changes from 1.234 to 1,234, which shows that the text
        // follows the current settings.
        platform::i18n::ScopedFormatSettings scoped(english);
        EXPECT_EQ(errors::totalText(1234), "Total:1,234");
    }
    db.execute(
        "BEGIN DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia; "
        "DELETE DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO; END;");
    // The window still holds the 1234 rows it loaded when it was built. Reopening reads the table
    // again, returns the new count and refreshes the footer.
    EXPECT_EQ(window.reopenInconsistencies(), 0);
    EXPECT_EQ(window.cxGrid1->footerText(), "Total:0");
}

TEST_F(InconsistencyWindow, HeaderTextsComeFromTheCurrentCompanyAndTheServersDay) {
    struct Case {
        double company;
        QString name;
    };
    // Company 0 stands for all companies, and 99 has no record, so its name is empty. The expected
    // names keep their accented letters in lower case among the capitals.
    const Case cases[] = {{1, "FRIGORíFICO ALFA LTDA"}, {2, "LATICíNIOS UNIãO S.A."}, {0, "<Todas>"}, {99, ""}};
    // Taken from the database's day rather than the local clock, which may differ around midnight.
    // The period starts and ends on this same day.
    const QString today = platform::i18n::formatDate(platform::dateFromDayCount(GetDataServidor()));
    for (const Case& c : cases) {
        // The company must be set before the window is built, since the header texts are already
        // filled when the constructor returns.
        db.setCompany(c.company);
        TF_ProcessarContabilizacaoInconsistencia window;
        EXPECT_EQ(window.sEmpresaContabil, c.name);
        EXPECT_EQ(window.sPeriodoContabil, today + " a " + today);
        const auto document = window.generateReport();
        EXPECT_EQ(window.Relatorio->layout().element<platform::report::Label>("pplbEmpresa").text, c.name)
            << "the header label takes the company, also when it is empty";
        EXPECT_EQ(window.Relatorio->layout().element<platform::report::Label>("pplbPeriodo").text,
                  today + " a " + today);
        const QString page = document->pageText(0);
        EXPECT_TRUE(page.contains(today + " a " + today)) << page.toStdString();
        // Every string contains the empty string, so for company 99 this check would prove
        // nothing. The label comparison above covers that case.
        if (!c.name.isEmpty()) {
            EXPECT_TRUE(page.contains(c.name)) << page.toStdString();
        }
    }
}

TEST_F(InconsistencyWindow, TheReportPrintsTheWholeDescriptionOverSeveralLines) {
    TF_ProcessarContabilizacaoInconsistencia window;
    const auto document = window.generateReport();
    ASSERT_EQ(document->pageCount(), 1);
    EXPECT_EQ(document->documentName(), "Report");
    // The paper is not quite nominal A4: with a tolerance of 0.01, exactly 210 by 297 mm would
    // fail.
    EXPECT_NEAR(document->paperWidthMm(), 210.1, 0.01);
    EXPECT_NEAR(document->paperHeightMm(), 296.9, 0.01);
    if (const QByteArray path = qgetenv("INCONSISTENCY_REPORT_SNAPSHOT"); !path.isEmpty()) {
        platform::report::writePng(*document, 0, QString::fromLocal8Bit(path), 110);
    }
    const QStringList lines = document->pageText(0).split('\n');
    // Gives the first line containing the text, or -1. Both results are asserted before the
    // subtraction below, where a -1 would distort the distance.
    auto lineOf = [&](const QString& piece) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines[i].contains(piece)) return i;
        return -1;
    };
    const int first = lineOf("Lançamento sem conta contábil:");
    const int last = lineOf("FIMDADESCRICAO");
    ASSERT_GE(first, 0);
    ASSERT_GE(last, 0) << "the whole description is printed, not its first 250 characters";
    // A distance of 4 means the description takes up at least five printed lines.
    EXPECT_GE(last - first, 4) << "it wraps over several lines";
    for (const char* text : {"Relação Inconsistências Contabilização", "Empresa:", "Período:", "Documento", "Descrição",
                             "Dorvel - Sistemas Corporativos - RB", "Emissão:", "Pag.:", "CONHECIMENTO"})
        EXPECT_GE(lineOf(text), 0) << text;
}

TEST_F(InconsistencyWindow, ImprimePrintsThroughThePrintDialogAndCancelPrintsNothing) {
    testsupport::TempDir dir;
    const QString pdf = QString::fromStdString((dir.path() / "inconsistencias.pdf").string());
    TF_ProcessarContabilizacaoInconsistencia window;
    platform::ui::showActive(window);

    {
        // Each ScriptedModal lives in its own block, so its record covers a single click.
        ScriptedModal modal;
        modal.then([](QDialog& dialog) { dialog.reject(); });
        QTest::mouseClick(window.B_Imprime, Qt::LeftButton);
        EXPECT_EQ(modal.shown(), std::vector<QString>{"PrintDialog"});
        EXPECT_FALSE(QFile::exists(pdf));
    }
    {
        ScriptedModal modal;
        modal.then([&](QDialog& dialog) {
            // Reaches the printer through the dialog and turns it to PDF output before accepting,
            // so the report goes to the file. The cast relies on the open dialog being the print
            // dialog, whose name the cancelled run has checked.
            QPrinter* printer = static_cast<QPrintDialog&>(dialog).printer();
            printer->setOutputFormat(QPrinter::PdfFormat);
            printer->setOutputFileName(pdf);
            dialog.done(QDialog::Accepted);
        });
        QTest::mouseClick(window.B_Imprime, Qt::LeftButton);
        EXPECT_EQ(modal.pending(), 0);
    }
    ASSERT_TRUE(QFile::exists(pdf));
    // Reads back the finished file, so these checks cover the whole path from the button to the
    // output: title, company name, and the long description down to its end mark.
    const QString text = pdfText(pdf);
    EXPECT_TRUE(text.contains("Relação Inconsistências Contabilização")) << text.toStdString();
    EXPECT_TRUE(text.contains("FRIGORíFICO ALFA LTDA")) << text.toStdString();
    EXPECT_TRUE(text.contains("FIMDADESCRICAO"));
    EXPECT_TRUE(text.contains("Pedido ainda não faturado"));
    window.close();
}
