// The PDF device: what readers nobody here wrote make of its files (qpdf,
// pdffonts, pdftotext, pdfimages, poppler's rasteriser) against the same
// pages painted through QPainter into QPdfWriter, and how it fails.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <numeric>

#include "file_size_limit.h"
#include "loading_report_fixture.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "platform/report/streamed_pdf.h"
#include "report_test_support.h"

using namespace platform::report;
using namespace report_test;

namespace {

// Rows are computed from their index, so equal counts give equal data, already in group order. The
// first number rises every 120 rows, the description's suffix every 15 and the date every 25. Row
// 130, for instance, has 5001, LAC1, 108, "Picanha bovina 8", 3, 6 March and 12.345 * 31 =
// 382.695.
std::vector<LoadingRow> rows(int count, const QString& description = QStringLiteral("Picanha bovina")) {
    std::vector<LoadingRow> result;
    for (int i = 0; i < count; ++i)
        result.push_back({5000 + i / 120, QStringLiteral("LAC%1").arg(i / 120), 100 + (i / 15) % 9,
                          QStringLiteral("%1 %2").arg(description).arg(i / 15), 1 + i % 4,
                          QDate(2026, 3, 1).addDays(i / 25), 12.345 * (i % 50 + 1)});
    return result;
}

// Every generation prints the same emission date and time, so two files of the
// same data compare equal whatever the clock did between them.
GenerationOptions printedAtOneTime() {
    GenerationOptions options;
    options.printDateTime = QDateTime(QDate(2026, 3, 20), QTime(9, 41));
    return options;
}

// Report and pipeline are built anew for each call and are gone when it returns; only the document
// goes on, shared by whoever paints or writes it.
std::shared_ptr<const Document> loadingDocument(const std::vector<LoadingRow>& data) {
    auto report = buildLoadingReport();
    auto pipeline = loadingPipeline(data);
    return generate(*report, *pipeline, printedAtOneTime());
}

// The same pages painted through QPainter into Qt's own PDF writer.
QString writeQtPdf(const Document& document, const QString& fileName) {
    const QString path = tempPath(fileName);
    QPdfWriter writer(path);
    // With zero margins the painter's origin is the corner of the paper. Any margin here would
    // shift every page against the device's own output and spoil the image comparison.
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    for (int i = 0; i < document.pageCount(); ++i) {
        // The writer starts with a page already open, so a new one is asked for only between
        // pages; otherwise the file would begin with a blank page.
        if (i > 0) writer.newPage();
        document.paintPage(i, painter);
    }
    // Ending the painter completes the PDF, which must happen before another program reads the
    // file.
    painter.end();
    return path;
}

// Renders one page, counted from 1, at 150 dpi, about 5.9 pixels per millimetre. With -singlefile
// the tool names its output stem + ".png" without a page number, which is the name loaded below.
// If no image was produced the result is null, and the caller has to check that.
QImage pageImage(const QString& pdf, int page, const QString& name) {
    const QString stem = tempPath(name);
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("150"), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, stem});
    return QImage(stem + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

// Pixels whose grey level differs by more than a quarter of the range.
double differingShare(const QImage& a, const QImage& b) {
    // Only the area both images share is compared, so a difference in size has to be checked
    // separately. The result is a fraction from 0 to 1 and needs images that are not empty,
    // because it divides by that area.
    const int width = std::min(a.width(), b.width()), height = std::min(a.height(), b.height());
    long differing = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (std::abs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y))) > 64) ++differing;
    return double(differing) / (double(width) * height);
}

QStringList fontLines(const QString& pdf) {
    QStringList lines = runTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return lines.mid(2);  // past the heading and its rule
}

TEST(PdfDevice, ReadersFindTheSameTextAndFontsEmbeddedAsSubsets) {
    const auto document = loadingDocument(rows(400));
    // Several pages are needed for the per-page comparison to cover page changes as well as a
    // first page.
    ASSERT_GE(document->pageCount(), 3);
    const QString ours = writeTestPdf(*document, QStringLiteral("ours.pdf"));
    const QString qt = writeQtPdf(*document, QStringLiteral("qt.pdf"));

    // qpdf is run directly because its exit code is the result being checked; its output is only
    // shown when that is not 0.
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), ours});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString()
                                   << check.readAllStandardError().toStdString();

    const QStringList fonts = fontLines(ours);
    EXPECT_EQ(fonts.size(), 4) << fonts.join('\n').toStdString();  // regular, bold, italic, Verdana's stand-in
    for (const QString& line : fonts) {
        // A font embedded as a subset carries a tag of six capitals and a plus sign before its
        // name.
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+")))) << line.toStdString();
        // The columns matched are type, encoding, embedded and subset. The loading report's text
        // fits the WinAnsi encoding, so no font of another kind should appear here.
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral("TrueType +WinAnsi +yes +yes"))))
            << line.toStdString();
    }

    EXPECT_EQ(pdfPageCount(ours), document->pageCount());
    // Text is compared page by page, so a line that slipped to the next page is noticed even if
    // the whole file's text agrees.
    for (int page = 1; page <= document->pageCount(); ++page)
        EXPECT_EQ(pdfPageText(ours, page), pdfPageText(qt, page)) << "page " << page;
}

TEST(PdfDevice, PageImagesDifferFromQtsOnlyByAntiAliasing) {
    const auto document = loadingDocument(rows(400));
    const QString ours = writeTestPdf(*document, QStringLiteral("ours-image.pdf"));
    const QString qt = writeQtPdf(*document, QStringLiteral("qt-image.pdf"));
    // The last page is included because it is usually filled differently from those before it.
    for (int page : {1, 2, document->pageCount()}) {
        const QImage a = pageImage(ours, page, QStringLiteral("ours-%1").arg(page));
        const QImage b = pageImage(qt, page, QStringLiteral("qt-%1").arg(page));
        ASSERT_FALSE(a.isNull() || b.isNull());
        // differingShare looks only at the common area, so this is the check that notices a page
        // of another size.
        EXPECT_EQ(a.size(), b.size());
        // At most 0.2 % of the pixels may differ strongly. An A4 page at 150 dpi has about 2.2
        // million, so that is some 4,300 pixels: room for glyph edges, not for a missing or
        // shifted line.
        EXPECT_LT(differingShare(a, b), 0.002) << "page " << page;
        // and the page is not blank: the comparison means something
        QImage blank(a.size(), QImage::Format_RGB32);
        blank.fill(Qt::white);
        EXPECT_GT(differingShare(a, blank), 0.005) << "page " << page;
    }
}

TEST(PdfDevice, CharactersOutsideWindows1252PrintThroughASecondFont) {
    // Polish, Greek, Cyrillic and Romanian letters, mixed with "ó", which Windows-1252 does have,
    // so one text has to pass between both kinds of font.
    const QString text = QStringLiteral("Łódź Ωμέγα Ёж ţ");
    const auto document = loadingDocument(rows(3, text));
    const QString pdf = writeTestPdf(*document, QStringLiteral("unicode.pdf"));
    // rows() appends i / 15 to the description, which is 0 for all three rows, hence the " 0"
    // after the text. Finding the text whole also shows that the change of font does not break it
    // up or reorder it.
    EXPECT_TRUE(pdfPageText(pdf, 1).contains(text + QStringLiteral(" 0"))) << pdfPageText(pdf, 1).toStdString();
    const QStringList fonts = fontLines(pdf);
    bool cid = false;
    for (const QString& line : fonts) {
        // Matches the end of a pdffonts line: embedded, subset, either answer for the Unicode map,
        // then object number and generation 0. The type is left open because simple and CID fonts
        // both occur in this file.
        EXPECT_TRUE(line.contains(QRegularExpression(QStringLiteral(" yes +yes +(yes|no) +\\d+ +0$"))))
            << line.toStdString();
        // Identity-H uses two-byte codes, so such a font can reach glyphs beyond the 256 codes of
        // a simple one. One font of this kind is enough.
        if (line.contains(QStringLiteral("CID TrueType")) && line.contains(QStringLiteral("Identity-H"))) cid = true;
    }
    EXPECT_TRUE(cid) << fonts.join('\n').toStdString();
}

TEST(PdfDevice, AnImageOnEveryPageIsStoredOnce) {
    Report report;
    report.pageHeader.heightMm = 20;
    ImageElement& logo = report.pageHeader.add<ImageElement>();
    QImage picture(40, 20, QImage::Format_RGB32);
    picture.fill(QColor(200, 30, 30));
    logo.image = picture;
    logo.box = {0, 0, 30, 15};
    report.detail.heightMm = 100;
    // Six rows of 100 mm each need 600 mm, so the header with the image is repeated on several
    // pages.
    MemoryPipeline data({QStringLiteral("X")}, {{1}, {2}, {3}, {4}, {5}, {6}});
    const auto document = generate(report, data);
    ASSERT_GE(document->pageCount(), 2);
    const QString pdf = writeTestPdf(*document, QStringLiteral("logo.pdf"));
    const QStringList list =
        runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}).split('\n', Qt::SkipEmptyParts).mid(2);
    // pdfimages lists an image once for each page that uses it, so the number of lines shows that
    // every page has the picture, whether it is stored once or many times.
    ASSERT_EQ(list.size(), document->pageCount());
    QSet<QString> objects;
    // Counting from 0, field 10 of a line is the PDF object number. If all pages share one object,
    // the set ends up with a single entry.
    for (const QString& line : list) objects.insert(line.simplified().section(' ', 10, 10));
    EXPECT_EQ(objects.size(), 1) << list.join('\n').toStdString();
    // Pixel 40 at 150 dpi is about 6.8 mm from the left and top edges. Exact equality also shows
    // that the colour went through the file unchanged.
    EXPECT_EQ(pageImage(pdf, 2, QStringLiteral("logo")).pixelColor(40, 40), QColor(200, 30, 30));
}

using testsupport::FileSizeLimit;

TEST(PdfDevice, AWriteThatFailsLeavesTheEarlierFileAndSaysWhy) {
    const auto document = loadingDocument(rows(400));
    // The test has a folder of its own, so that counting its files at the end tells whether a
    // temporary one remained.
    QDir().mkpath(tempPath(QStringLiteral("full")));
    const QString path = tempPath(QStringLiteral("full/kept.pdf"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the report of last month");
    }
    // Stays empty if writePdf does not throw, and then both searches below fail, so a missing
    // error is caught as well.
    std::string message;
    {
        // The limit lasts only for this block. It must be gone before the checks that follow, and
        // the document is laid out beforehand, so only the writing runs into it.
        FileSizeLimit limit(20000);
        try {
            writePdf(*document, path);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
    }
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    EXPECT_NE(message.find("kept.pdf"), std::string::npos) << message;
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the report of last month"));
    // Hidden files are counted too, since a side file's name may start with a dot. The one file
    // expected is kept.pdf itself.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files | QDir::Hidden).size(), 1)
        << "no side file is left behind";

    // A folder that does not exist is refused up front, with the reason.
    try {
        writePdf(*document, tempPath(QStringLiteral("missing/report.pdf")));
        ADD_FAILURE() << "no error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(std::strerror(ENOENT)), std::string::npos) << error.what();
    }
}

TEST(PdfDevice, PagesWrittenWhileTheLayoutGoesOnShowTheTotalPageCount) {
    const std::vector<LoadingRow> data = rows(400);
    const auto whole = loadingDocument(data);
    const QString afterwards = writeTestPdf(*whole, QStringLiteral("afterwards.pdf"));

    auto report = buildLoadingReport();
    auto pipeline = loadingPipeline(data);
    int ready = 0;
    // Filled by the writing thread and read here only after generatePdf has returned, so it needs
    // no lock.
    std::vector<int> written;  // as the writing thread told them
    GenerationOptions options = printedAtOneTime();
    options.pageReady = [&](int) { ++ready; };
    options.pageWritten = [&](int pages) { written.push_back(pages); };
    const QString streamed = tempPath(QStringLiteral("streamed.pdf"));
    const auto document = generatePdf(*report, *pipeline, streamed, options);
    // Counts the pages the layout finished, separately from those written, so each must be
    // reported exactly once on both sides.
    EXPECT_EQ(ready, document->pageCount());
    std::vector<int> oneByOne(std::size_t(document->pageCount()));
    std::iota(oneByOne.begin(), oneByOne.end(), 1);
    EXPECT_EQ(written, oneByOne) << "each page told once it is written, in order";
    ASSERT_EQ(pdfPageCount(streamed), whole->pageCount());
    for (int page = 1; page <= whole->pageCount(); ++page) {
        const QString text = pdfPageText(streamed, page);
        EXPECT_EQ(text, pdfPageText(afterwards, page)) << "page " << page;
        // The first pages are written before the layout knows how many there will be, yet each
        // must show the final total. Both spellings are accepted because the text extraction may
        // or may not put a space before the number.
        EXPECT_TRUE(text.contains(QStringLiteral("Pag.:%1").arg(whole->pageCount())) ||
                    text.contains(QStringLiteral("Pag.: %1").arg(whole->pageCount())))
            << text.toStdString();
    }

    // Written pages released as the file takes them: the same file, and the
    // document only counts its pages.
    const QString released = tempPath(QStringLiteral("released.pdf"));
    // The second run gets a new pipeline over the same rows and reuses the report, so a generation
    // must leave the report fit for another.
    auto again = loadingPipeline(data);
    const auto counted = generatePdf(*report, *again, released, printedAtOneTime(), nullptr, WrittenPages::Release);
    ASSERT_EQ(counted->pageCount(), whole->pageCount());
    for (int page = 1; page <= whole->pageCount(); ++page) {
        EXPECT_EQ(pdfPageText(released, page), pdfPageText(afterwards, page)) << "page " << page;
        // page() counts from 0 while the PDF tools count from 1. A released page has to be refused
        // with an exception rather than returned empty.
        EXPECT_THROW(counted->page(page - 1), std::logic_error) << "page " << page << " is still held";
    }
}

TEST(PdfDevice, AFailedWriteStopsTheLayoutThatFeedsIt) {
    QDir().mkpath(tempPath(QStringLiteral("full-streamed")));
    const QString path = tempPath(QStringLiteral("full-streamed/report.pdf"));
    auto report = buildLoadingReport();
    // Ten times the rows of the other tests, so that much of the layout is still to come when the
    // writer reaches its limit.
    auto pipeline = loadingPipeline(rows(4000));
    int ready = 0;
    GenerationOptions options;
    options.pageReady = [&](int) { ++ready; };
    std::string message;
    {
        FileSizeLimit limit(30000);
        try {
            generatePdf(*report, *pipeline, path, options);
        } catch (const std::runtime_error& error) {
            message = error.what();
        }
    }
    EXPECT_NE(message.find(std::strerror(EFBIG)), std::string::npos) << message;
    // No earlier file existed here, so after the failure neither the report nor a side file may be
    // found.
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(QDir(tempPath(QStringLiteral("full-streamed"))).entryList(QDir::Files | QDir::Hidden).isEmpty());
    // Some pages may be laid out before the failure is noticed, so the bound is loose; it only
    // rules out a layout that runs on regardless.
    EXPECT_LT(ready, 100) << "the layout went on after the writer failed";
}

TEST(PdfDevice, ACancelAskedWhileTheLastPagesAreWrittenKeepsTheEarlierFile) {
    auto report = buildLoadingReport();
    const std::vector<LoadingRow> data = rows(400);
    auto pipeline = loadingPipeline(data);
    // A first complete run gives the number of pages, which the callback below needs to recognise
    // the last one.
    const int pages = generatePdf(*report, *pipeline, tempPath(QStringLiteral("whole.pdf")), {})->pageCount();
    ASSERT_GT(pages, 1);

    // The person cancels once the last page is in the file, when the layout
    // has usually stopped asking: the file is not committed all the same.
    const QString path = tempPath(QStringLiteral("cancelled-late.pdf"));
    {
        QFile earlier(path);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("the report of last month");
    }
    // Atomic because pageWritten runs on the writing thread while cancelRequested may be asked on
    // another.
    std::atomic<bool> lastPageWritten{false};
    GenerationOptions late;
    // Stays false up to the last page, so the cancel cannot take effect early and the test reaches
    // the moment between the last page and the commit.
    late.pageWritten = [&](int written) { lastPageWritten = written == pages; };
    late.cancelRequested = [&] { return lastPageWritten.load(); };
    auto again = loadingPipeline(data);
    EXPECT_THROW(generatePdf(*report, *again, path, late), GenerationCancelled);
    QFile kept(path);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("the report of last month"));
    // This folder also holds the files of other tests, so only names starting with
    // ".cancelled-late" are looked for instead of counting them all.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath())
                  .entryList({QStringLiteral(".cancelled-late*")}, QDir::Files | QDir::Hidden),
              QStringList{})
        << "no side file is left behind";
}

}  // namespace
