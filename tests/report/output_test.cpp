// Output devices and generation control: PDF fonts, PNG pages, printing with
// page ranges, progress, cancelling, pages ready before the end, the
// before-print hook.
#include <gtest/gtest.h>
#include <QPrinter>

#include "loading_report_fixture.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "platform/report/printer_output.h"
#include "qt_printers.h"
#include "report_test_support.h"

using namespace platform::report;
using namespace report_test;

namespace {

// Products change every 20 rows and cycle through seven codes, dates change every 20 rows and
// manifests every 200. Row 250 is manifest 1001, product 15, "linha0250", 13 January. The padding
// to four digits keeps one tag from being found inside another, as "linha1" would be inside
// "linha10".
std::vector<LoadingRow> manyRows(int count) {
    std::vector<LoadingRow> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back({1000 + i / 200, QStringLiteral("L"), 10 + (i / 20) % 7,
                        QStringLiteral("linha%1").arg(i, 4, 10, QLatin1Char('0')), 2, QDate(2024, 1, 1).addDays(i / 20),
                        1.25});
    return rows;
}

// pixel at a position in millimetres from the paper's corner
QColor pixelAt(const QImage& image, double dpi, double xMm, double yMm) {
    // The result is truncated to the pixel that contains the point: 200 mm at 150 dpi is 1181.1,
    // so pixel 1181.
    return image.pixelColor(int(xMm / 25.4 * dpi), int(yMm / 25.4 * dpi));
}

TEST(ReportOutput, PdfEmbedsEveryFontItUses) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(manyRows(5));
    const auto document = generate(*report, *data);
    const QString fonts = runTool(QStringLiteral("pdffonts"), {writeTestPdf(*document, QStringLiteral("fonts.pdf"))});
    // The layout asks for Arial and Verdana; these are the names of the faces that stand in for
    // them, so the test needs those fonts installed. The trailing space in "LiberationSans "
    // matches the regular face alone, since the bold and italic names continue with a hyphen.
    for (const char* name : {"LiberationSans-Bold", "LiberationSans-Italic", "LiberationSans ", "DejaVuSans"}) {
        bool embedded = false;
        for (const QString& line : fonts.split(QLatin1Char('\n')))
            // A subset's name carries a six-letter tag: "ABCDEF+LiberationSans".
            if (line.mid(line.indexOf(QLatin1Char('+')) + 1).startsWith(QLatin1String(name)) &&
                line.contains(QLatin1String(" yes ")))
                embedded = true;
        EXPECT_TRUE(embedded) << name << "\n" << fonts.toStdString();
    }
}

TEST(ReportOutput, PngPageShowsShapesAndTextWhereTheLayoutPutsThem) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(manyRows(3));
    const auto document = generate(*report, *data);
    const double dpi = 150;
    const QString path = tempPath(QStringLiteral("page1.png"));
    writePng(*document, 0, path, dpi);
    const QImage image(path);
    ASSERT_FALSE(image.isNull());
    // 210.079 mm at 150 dpi is 1240.6 pixels, rounded to 1241.
    EXPECT_EQ(image.width(), int(std::lround(210.079 / 25.4 * dpi)));
    // the light grey code box, left of its "R203"
    EXPECT_EQ(pixelAt(image, dpi, kMargin + 188.5, kMargin + 29.0), QColor(0xD7, 0xD7, 0xD7));
    // the header rule under the title, 0.75 pt thick
    const QColor rule = pixelAt(image, dpi, kMargin + 100, kMargin + 15.344 + 0.13);
    // The sample lies about halfway through the 0.26 mm line. A limit on lightness is used instead
    // of exact black because smoothing can lighten a line this thin.
    EXPECT_LT(rule.lightness(), 100);
    // One millimetre further down is well past the line, which shows that it is not drawn too
    // thick.
    EXPECT_EQ(pixelAt(image, dpi, kMargin + 100, kMargin + 15.344 + 1.0), QColor(Qt::white));
    // the title's glyphs
    int dark = 0;
    // 86.878 is the margin plus the title's left edge, 6.35 + 80.528. The scan takes some 266
    // samples along one row 3 mm below the top of the title's box; glyphs leave gaps, so a count
    // of dark hits is checked and not any single pixel.
    for (double x = 86.878; x < 140; x += 0.2)
        if (pixelAt(image, dpi, x, kMargin + 8.467 + 3.0).lightness() < 128) ++dark;
    EXPECT_GT(dark, 20);
    EXPECT_EQ(pixelAt(image, dpi, 100, 200), QColor(Qt::white));  // below the last band
}

TEST(ReportOutput, ScreenImagesAndPdfPlaceTextAlike) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(manyRows(3));
    const auto document = generate(*report, *data);
    const auto words = pdfWords(writeTestPdf(*document, QStringLiteral("alike.pdf")));
    const PdfWord* title = findWord(words, QStringLiteral("Rastreabilidade"));
    const PdfWord* code = findWord(words, QStringLiteral("R203"));
    // Both lookups must succeed before the pointers are used below.
    ASSERT_TRUE(title && code);
    const double dpi = 300;
    const QImage image = renderPage(*document, 0, dpi);
    // Ink of a word lies within the PDF's box for it, and reaches close to both ends.
    auto inkSpan = [&](const QImage& image, const PdfWord& word) {
        // The start values lie far outside the page, so the first dark pixel replaces both.
        double first = 1e9, last = -1e9;
        const int top = int(word.top / 25.4 * dpi), bottom = int(word.bottom / 25.4 * dpi);
        // The search goes 1 mm beyond the word's box on either side, so ink that strays outside is
        // measured and fails the checks below instead of being cut off.
        for (int x = int((word.left - 1) / 25.4 * dpi); x <= int((word.right + 1) / 25.4 * dpi); ++x)
            for (int y = top; y <= bottom; ++y)
                if (image.pixelColor(x, y).lightness() < 100) {
                    first = std::min(first, x * 25.4 / dpi);
                    last = std::max(last, x * 25.4 / dpi);
                }
        return std::make_pair(first, last);
    };
    // The same page rasterised from the PDF by poppler shows the same ink.
    const QString pdfPath = tempPath(QStringLiteral("alike.pdf"));
    // This reads the PDF that writeTestPdf() left under the same name above. With -singlefile no
    // page number is added to the output name, so the image is found as alike-poppler.png.
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QString::number(int(dpi)), QStringLiteral("-f"), QStringLiteral("1"),
             QStringLiteral("-l"), QStringLiteral("1"), QStringLiteral("-png"), QStringLiteral("-singlefile"), pdfPath,
             tempPath(QStringLiteral("alike-poppler"))});
    const QImage poppler(tempPath(QStringLiteral("alike-poppler.png")));
    ASSERT_FALSE(poppler.isNull());
    for (const PdfWord* word : {title, code}) {
        const auto ours = inkSpan(image, *word);
        const auto theirs = inkSpan(poppler, *word);
        // At 300 dpi a pixel is about 0.085 mm, so the tolerance allows the two renderers to
        // differ by roughly one pixel.
        EXPECT_NEAR(ours.first, theirs.first, 0.1) << word->text.toStdString();
        EXPECT_NEAR(ours.second, theirs.second, 0.1) << word->text.toStdString();
        EXPECT_GT(ours.first, word->left - 0.1);  // inside the box pdftotext gives the word
        EXPECT_LT(ours.second, word->right + 0.1);
    }
}

TEST(ReportOutput, LandscapePagesTurnThePaper) {
    Report report;
    report.page.orientation = Orientation::Landscape;
    report.detail.heightMm = 5;
    Label& far = report.detail.add<Label>();
    far.text = QStringLiteral("DIREITA");
    // 250 mm is beyond the 210.079 mm width of the upright sheet, so the label fits only if the
    // page is really turned.
    far.box = {250, 0, 0};
    MemoryPipeline data({QStringLiteral("X")}, {{1}, {2}});
    const auto document = generate(report, data);
    EXPECT_NEAR(document->pageWidthMm(), 297.127, 1e-9);
    const QString pdf = writeTestPdf(*document, QStringLiteral("landscape.pdf"));
    // pdfinfo gives points: 297.127 mm is about 842 and 210.079 mm about 595, the longer side
    // first.
    EXPECT_TRUE(runTool(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("842 x 595")));
    const auto words = pdfWords(pdf);
    // One label for each of the two data rows.
    ASSERT_EQ(countWords(words, QStringLiteral("DIREITA")), 2);
    EXPECT_NEAR(findWord(words, QStringLiteral("DIREITA"))->left, 6.35 + 250, 0.12);
    EXPECT_EQ(renderPage(*document, 0, 100).width(), int(std::lround(297.127 / 25.4 * 100)));
}

TEST(ReportOutput, PrintingHonoursThePrintersPageRange) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(manyRows(300));
    const auto document = generate(*report, *data);
    // The current-page case below prints index 3, so there must be a fourth page.
    ASSERT_GE(document->pageCount(), 4);
    // Finds the first detail description on a page, which identifies that page because row tags
    // are unique. The index counts from zero.
    auto firstTag = [&](int pageIndex) {
        for (const QString& line : document->pageText(pageIndex).split(QLatin1Char('\n')))
            if (line.startsWith(QLatin1String("linha"))) return line;
        return QString();
    };

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString ranged = tempPath(QStringLiteral("printed-range.pdf"));
    printer.setOutputFileName(ranged);
    printer.setPrintRange(QPrinter::PageRange);
    // The printer counts pages from one, so 2 to 3 are the document's indices 1 and 2, and they
    // become pages 1 and 2 of the output file.
    printer.setFromTo(2, 3);
    print(*document, printer);
    EXPECT_EQ(pdfPageCount(ranged), 2);
    EXPECT_TRUE(pdfPageText(ranged, 1).contains(firstTag(1)));
    EXPECT_TRUE(pdfPageText(ranged, 2).contains(firstTag(2)));

    QPrinter current(QPrinter::HighResolution);
    current.setOutputFormat(QPrinter::PdfFormat);
    const QString single = tempPath(QStringLiteral("printed-current.pdf"));
    current.setOutputFileName(single);
    current.setPrintRange(QPrinter::CurrentPage);
    // Here the page is passed as an index from zero: 3 selects the fourth page, and it is used
    // because the range is CurrentPage.
    print(*document, current, 3);
    EXPECT_EQ(pdfPageCount(single), 1);
    EXPECT_TRUE(pdfPageText(single, 1).contains(firstTag(3)));

    QPrinter all(QPrinter::HighResolution);
    all.setOutputFormat(QPrinter::PdfFormat);
    const QString whole = tempPath(QStringLiteral("printed-all.pdf"));
    all.setOutputFileName(whole);
    print(*document, all);
    EXPECT_EQ(pdfPageCount(whole), document->pageCount());
    // the printer's page carries the same layout as the PDF export
    const auto printedWords = pdfWords(whole);
    const auto exportedWords = pdfWords(writeTestPdf(*document, QStringLiteral("exported.pdf")));
    const PdfWord* printedTitle = findWord(printedWords, QStringLiteral("Rastreabilidade"), 2);
    const PdfWord* exportedTitle = findWord(exportedWords, QStringLiteral("Rastreabilidade"), 2);
    ASSERT_TRUE(printedTitle && exportedTitle);
    // Both files come from the same document, so only rounding in the printer's resolution may
    // separate them; 0.05 mm leaves room for that.
    EXPECT_NEAR(printedTitle->left, exportedTitle->left, 0.05);
    EXPECT_NEAR(printedTitle->top, exportedTitle->top, 0.05);
}

TEST(ReportOutput, GenerationReportsEachPageAsItStarts) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(manyRows(300));
    QStringList statuses;
    std::vector<int> ready;
    GenerationOptions options;
    // The callbacks write to locals captured by reference, which must outlive the generation.
    options.status = [&](const QString& text) { statuses << text; };
    options.pageReady = [&](int index) { ready.push_back(index); };
    const auto document = generate(*report, *data, options);
    ASSERT_GE(document->pageCount(), 4);
    QStringList expected;
    std::vector<int> expectedReady;
    for (int page = 1; page <= document->pageCount(); ++page) {
        // Status texts count from one and ready indices from zero: page 4 is announced as "Gerando
        // página 4..." and reported ready as 3.
        expected << QStringLiteral("Gerando página %1...").arg(page);
        expectedReady.push_back(page - 1);
    }
    EXPECT_EQ(statuses, expected);
    EXPECT_EQ(ready, expectedReady);
}

TEST(ReportOutput, CancellingStopsGenerationWithPartialPages) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(manyRows(600));
    int pagesReady = 0;
    GenerationOptions options;
    options.pageReady = [&](int) { ++pagesReady; };
    // The request turns true once the second page is reported ready, which fixes the number of
    // finished pages at two.
    options.cancelRequested = [&] { return pagesReady >= 2; };
    EXPECT_THROW(generate(*report, *data, options), GenerationCancelled);

    // Without this reset the count left by the first attempt would ask for cancellation before any
    // page is made.
    pagesReady = 0;
    // generate() throws and so returns no document; holding the Generator gives access to the
    // partial pages afterwards.
    Generator generator(*report, *data, options);
    EXPECT_THROW(generator.run(), GenerationCancelled);
    const auto document = generator.document();
    EXPECT_EQ(document->pageCount(), 2);
    EXPECT_FALSE(document->isComplete());
    EXPECT_FALSE(generator.isFinished());
    EXPECT_FALSE(generator.advance());  // a cancelled generation stays cancelled
    // An unfinished document can be viewed but not exported: writePdf() refuses it with an error.
    EXPECT_THROW(writePdf(*document, tempPath(QStringLiteral("cancelled.pdf"))), std::runtime_error);
}

TEST(ReportOutput, TheFirstPageIsReadyBeforeTheLastIsLaidOut) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(manyRows(600));
    Generator generator(*report, *data);
    // True means there is more to lay out; the call returns with one page done although 600 rows
    // are waiting.
    EXPECT_TRUE(generator.advance(1));
    const auto document = generator.document();
    EXPECT_EQ(document->pageCount(), 1);
    EXPECT_FALSE(document->isComplete());
    // -1 marks a total that is not yet known.
    EXPECT_EQ(document->totalPages(), -1);
    // The page can be painted now; its page count prints once the total is known.
    const QImage early = renderPage(*document, 0, 50);
    EXPECT_FALSE(early.isNull());
    // A provisional total of 1 must not appear on the page while later pages are still to come.
    EXPECT_FALSE(document->pageText(0).contains(QStringLiteral("\n1\n")));

    generator.run();
    EXPECT_TRUE(generator.isFinished());
    // The document fetched after the first page is the same object that run() goes on filling, so
    // it need not be fetched again.
    ASSERT_TRUE(document->isComplete());
    const int total = document->pageCount();
    EXPECT_GT(total, 5);
    // The first page was laid out before the total existed, yet its text now ends with it: the
    // count is filled in on pages already made.
    EXPECT_TRUE(document->pageText(0).endsWith(QString::number(total) + QLatin1Char('\n')));
    const auto words = pdfWords(writeTestPdf(*document, QStringLiteral("incremental.pdf")));
    // The caption and the number stand so close that the PDF's text yields them as one word, such
    // as "Pag.:12" for twelve pages, once on each page.
    EXPECT_EQ(countWords(words, QStringLiteral("Pag.:") + QString::number(total)), total);
}

TEST(ReportOutput, TheBeforePrintHookRunsForEveryGeneration) {
    auto report = buildLoadingReport();
    int runs = 0;
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(QColor(200, 0, 0));
    // The hook receives the report itself, so what it sets stays there for the next run. The run
    // number in the label tells the two generations apart.
    report->beforePrint = [&](Report& r) {
        ++runs;
        r.element<Label>(QStringLiteral("ppLblEmpresa")).text = QStringLiteral("(01) FRIGORIFICO %1").arg(runs);
        r.element<ImageElement>(QStringLiteral("ppLogo")).image = logo;
    };
    auto first = loadingPipeline(manyRows(3));
    const auto one = generate(*report, *first);
    auto second = loadingPipeline(manyRows(3));
    const auto two = generate(*report, *second);
    EXPECT_EQ(runs, 2);
    // This PDF is written after the second generation has changed the label to 2, so it also shows
    // that a finished document keeps its own text.
    EXPECT_TRUE(pdfPageText(writeTestPdf(*one, QStringLiteral("hook1.pdf")), 1).contains("FRIGORIFICO 1"));
    EXPECT_TRUE(pdfPageText(writeTestPdf(*two, QStringLiteral("hook2.pdf")), 1).contains("FRIGORIFICO 2"));
    // the image is stretched over its whole box
    const QImage page = renderPage(*two, 0, 150);
    // The image is 2:1 but its box is 39.688 by 14.288 mm. Scaled in proportion it would be at
    // most 28.6 mm wide and miss one of these two opposite corners; both are red only when it is
    // stretched.
    EXPECT_EQ(pixelAt(page, 150, kMargin + 1.323 + 1, kMargin + 0.529 + 1), QColor(200, 0, 0));
    EXPECT_EQ(pixelAt(page, 150, kMargin + 1.323 + 38.5, kMargin + 0.529 + 13.5), QColor(200, 0, 0));
    // 41 mm lies past the box's right edge at 39.688, so the paper must show there.
    EXPECT_EQ(pixelAt(page, 150, kMargin + 1.323 + 41, kMargin + 0.529 + 7), QColor(Qt::white));
}

}  // namespace
