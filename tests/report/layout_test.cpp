// Where the engine puts things, read back from real PDF output with pdftotext.
#include <gtest/gtest.h>
#include <QDateTime>

#include "loading_report_fixture.h"
#include "platform/report/font_face.h"
#include "platform/report/generator.h"
#include "qt_printers.h"
#include "report_test_support.h"

using namespace platform::report;
using namespace report_test;

namespace {

// Allowed gap between a computed position and the one read back from the PDF, about a third of a
// point.
constexpr double kTolerance = 0.12;  // mm

// A fixed print time makes the date in the page footer predictable.
const QDateTime kPrinted(QDate(2024, 1, 15), QTime(8, 30));

// The loops emit rows already ordered by manifest and then date, so each group is one unbroken
// run. Product code, description and date all change with d, and the same ones return under the
// next manifest. rowsFor(3, 10, 12) gives 360 rows in 30 date groups.
std::vector<LoadingRow> rowsFor(int manifests, int datesPerManifest, int rowsPerDate, double shipped = 1.5,
                                qint64 boxes = 3) {
    std::vector<LoadingRow> rows;
    for (int m = 0; m < manifests; ++m)
        for (int d = 0; d < datesPerManifest; ++d)
            for (int r = 0; r < rowsPerDate; ++r)
                rows.push_back({1000 + m, QStringLiteral("L%1").arg(m), 10 + d, QStringLiteral("Produto %1").arg(d),
                                boxes, QDate(2024, 1, 1).addDays(d), shipped});
    return rows;
}

std::shared_ptr<const Document> generateLoading(const std::vector<LoadingRow>& rows) {
    auto report = buildLoadingReport();
    auto pipeline = loadingPipeline(rows);
    GenerationOptions options;
    options.printDateTime = kPrinted;
    return generate(*report, *pipeline, options);
}

// Width of a text by the engine's own metrics (Arial).
double textWidthMm(const QString& text, double points, bool bold) {
    FontSpec font(QStringLiteral("Arial"), points);
    font.bold = bold;
    FontRegistry& fonts = FontRegistry::instance();
    FontFace& face = fonts.face(fonts.faceIndex(font));
    // Font units over units per em, times the point size, give points; 25.4 / 72 turns them into
    // millimetres. A text two ems wide at 7 points is 14 points, or 4.94 mm. Multiplying by the
    // double first keeps the division out of integer arithmetic.
    return face.widthUnits(text) * points / face.unitsPerEm() * 25.4 / 72.0;
}

// The result points into the caller's vector, so that vector must be a named one that outlives it.
// A missing word throws because gtest's ASSERT macros need a function returning void; the
// exception fails the running test before a null is dereferenced.
const PdfWord& requireWord(const std::vector<PdfWord>& words, const QString& text, int page = 0) {
    const PdfWord* word = findWord(words, text, page);
    if (word == nullptr) throw std::runtime_error("word not found in the PDF: " + text.toStdString());
    return *word;
}

TEST(ReportLayout, PageHeaderTextsSitWhereTheLayoutPutsThem) {
    const auto document = generateLoading(rowsFor(1, 1, 2));
    const auto words = pdfWords(writeTestPdf(*document, QStringLiteral("header.pdf")));

    const PdfWord& title = requireWord(words, QStringLiteral("Rastreabilidade"));
    // Expected positions are the page margin plus the text's offset in the layout, in millimetres.
    EXPECT_NEAR(title.left, kMargin + 80.528, kTolerance);
    EXPECT_NEAR(title.top, kMargin + 8.467, kTolerance);

    const PdfWord& company = requireWord(words, QStringLiteral("Empresa:"));  // right-aligned in its box
    // For right-aligned text the steady edge is the right one, at box left plus box width: 0.363 +
    // 21.166. The left edge would move with the width of the word.
    EXPECT_NEAR(company.right, kMargin + 0.363 + 21.166, kTolerance);
    EXPECT_NEAR(company.top, kMargin + 19.066, kTolerance);

    const PdfWord& code = requireWord(words, QStringLiteral("R203"));
    EXPECT_NEAR(code.right, kMargin + 188.864 + 7.798, kTolerance);
    EXPECT_NEAR(code.top, kMargin + 27.503, kTolerance);

    const PdfWord& boxes = requireWord(words, QStringLiteral("Caixas"));
    EXPECT_NEAR(boxes.right, kMargin + 179.393 + 17.467, kTolerance);
}

TEST(ReportLayout, GroupAndDetailBandsFollowEachOther) {
    // One manifest with one date and two rows of 1234.5 makes the date, manifest and report totals
    // all the same 2.469,000, which the count at the end relies on.
    const auto document = generateLoading(rowsFor(1, 1, 2, 1234.5));
    const auto words = pdfWords(writeTestPdf(*document, QStringLiteral("bands.pdf")));
    const double manifestTop = kMargin + kPageHeaderHeight;

    // The label and the manifest number (sized to its text) nearly touch, so
    // pdftotext reads them as one word.
    const PdfWord& manifest = requireWord(words, QStringLiteral("Romaneio:1000"));
    EXPECT_NEAR(manifest.left, kMargin + 3.175, kTolerance);
    EXPECT_NEAR(manifest.top, manifestTop + 0.888, kTolerance);
    // The number's box grows with its text, so its right edge is the box start at 16.140 plus the
    // measured width in 7 point bold.
    EXPECT_NEAR(manifest.right, kMargin + 16.140 + textWidthMm(QStringLiteral("1000"), 7, true), kTolerance);

    std::vector<PdfWord> weights;
    for (const PdfWord& w : words)
        if (w.text == QLatin1String("1.234,500")) weights.push_back(w);
    // This has to stop the test on a mismatch, since both entries are indexed below.
    ASSERT_EQ(weights.size(), 2u);
    const double firstDetail = manifestTop + kManifestHeaderHeight;
    EXPECT_NEAR(weights[0].top, firstDetail, kTolerance);
    EXPECT_NEAR(weights[1].top, firstDetail + kDetailHeight, kTolerance);
    EXPECT_NEAR(weights[0].right, kMargin + 162.984 + 14.023, kTolerance);

    // The production-date footer follows the last detail line, the manifest footer follows it.
    const PdfWord& dateLabel = requireWord(words, QStringLiteral("Produção"));
    // Bands stack without gaps: the footer starts two detail heights below the first detail line.
    // The offsets added below are those of the texts inside the footer band.
    const double dateFooter = firstDetail + 2 * kDetailHeight;
    EXPECT_NEAR(dateLabel.top, dateFooter + 0.808, kTolerance);
    const PdfWord& dateSum = requireWord(words, QStringLiteral("2.469,000"));
    EXPECT_NEAR(dateSum.top, dateFooter + 0.529, kTolerance);
    EXPECT_NEAR(dateSum.right, kMargin + 162.984 + 14.023, kTolerance);
    int sums = countWords(words, QStringLiteral("2.469,000"));
    EXPECT_EQ(sums, 3);  // date footer, manifest footer, summary
}

TEST(ReportLayout, PageFooterSitsAtTheFootOfEveryPageWithTheTotalPageCount) {
    const auto document = generateLoading(rowsFor(3, 10, 12));
    const QString pdf = writeTestPdf(*document, QStringLiteral("footer.pdf"));
    const int pages = pdfPageCount(pdf);
    // More than two pages guarantees at least one that is neither first nor last, so the footer is
    // checked there too.
    ASSERT_GT(pages, 2);
    EXPECT_EQ(pages, document->pageCount());
    const auto words = pdfWords(pdf);
    // Measured up from the bottom of the printable area, not down from the last band, so the
    // position holds on a partly filled last page as well.
    const double footerTop = kMargin + kPrintableHeight - kPageFooterHeight;
    // PDF pages count from 1 here, while the document's own pageText counts from 0.
    for (int page = 1; page <= pages; ++page) {
        // "Pag.:" and the total page count nearly touch: one word for pdftotext.
        const PdfWord& pag = requireWord(words, QStringLiteral("Pag.:") + QString::number(pages), page);
        EXPECT_NEAR(pag.top, footerTop + 0.264, kTolerance) << "page " << page;
        EXPECT_NEAR(pag.left, kMargin + 186.427, kTolerance);
        // The page total starts at 194.989 and is as wide as its digits in 10 point regular, so
        // the right edge depends on how many digits the total has.
        EXPECT_NEAR(pag.right, kMargin + 194.989 + textWidthMm(QString::number(pages), 10, false), kTolerance);
        EXPECT_TRUE(pdfPageText(pdf, page).contains(QStringLiteral("Emissão: 15/01/2024 08:30")));
        const PdfWord& software = requireWord(words, QStringLiteral("TELVARO"), page);  // Verdana stand-in
        EXPECT_NEAR(software.left, kMargin, kTolerance);
    }
}

TEST(ReportLayout, SumsRestartPerGroupAndRunOverTheReport) {
    const auto document = generateLoading(rowsFor(3, 10, 12, 1.5, 3));
    const auto words = pdfWords(writeTestPdf(*document, QStringLiteral("sums.pdf")));
    // Three manifests with ten dates each make 30 date footers. A sum that failed to restart would
    // show 36,000 in the second group and break the count.
    EXPECT_EQ(countWords(words, QStringLiteral("18,000")), 30);  // 12 x 1,5 per production date
    EXPECT_EQ(countWords(words, QStringLiteral("36")), 30);      // 12 x 3 boxes
    // Ten dates of 18 give 180 per manifest, and ten of 36 boxes give 360. The totals differ at
    // every level, so one level's text is not counted for another.
    EXPECT_EQ(countWords(words, QStringLiteral("180,000")), 3);  // per manifest
    EXPECT_EQ(countWords(words, QStringLiteral("360")), 3);
    const int lastPage = document->pageCount();
    const PdfWord& total = requireWord(words, QStringLiteral("TOTAL"), lastPage);
    // The report total is three manifests of 180, and the boxes are 3 x 360 = 1080.
    const PdfWord& weight = requireWord(words, QStringLiteral("540,000"), lastPage);
    const PdfWord& boxes = requireWord(words, QStringLiteral("1080"), lastPage);
    // The label sits 0.529 below the top of its band and the weight 0.265. Subtracting the first
    // offset finds the band, wherever the last group happened to end.
    EXPECT_NEAR(weight.top, total.top - 0.529 + 0.265, kTolerance);
    EXPECT_NEAR(boxes.right, kMargin + 177.884 + 19.231, kTolerance);
}

TEST(ReportLayout, TextWiderThanAFixedBoxLosesWhatFallsOutside) {
    const QString description = QStringLiteral(
        "CORTE ESPECIAL DE CONTRAFILE BOVINO RESFRIADO EMBALADO A VACUO PECA INTEIRA COM OSSO E GORDURA");
    std::vector<LoadingRow> rows = rowsFor(1, 1, 1);
    rows[0].description = description;
    const auto document = generateLoading(rows);

    QString printed;
    // The page text comes from the document itself, before any PDF is written, so this half of the
    // test checks the engine's own clipping.
    for (const QString& line : document->pageText(0).split(QLatin1Char('\n')))
        if (line.startsWith(QLatin1String("CORTE"))) printed = line;
    ASSERT_FALSE(printed.isEmpty());
    // Proves that something was cut off, and makes sure there is a next character to take below.
    ASSERT_LT(printed.size(), description.size());
    EXPECT_TRUE(description.startsWith(printed));
    // Characters mostly inside the 73.025 mm box print whole; the next one would be mostly outside.
    const double box = 73.025;
    const QString last = printed.right(1);
    const QString next = description.mid(printed.size(), 1);
    // Width minus half the last character is that character's centre, which must lie within the
    // box. The following line does the same for the first dropped character, whose centre must lie
    // beyond it.
    EXPECT_LE(textWidthMm(printed, 6, false) - textWidthMm(last, 6, false) / 2, box);
    EXPECT_GT(textWidthMm(printed + next, 6, false) - textWidthMm(next, 6, false) / 2, box);

    const auto words = pdfWords(writeTestPdf(*document, QStringLiteral("clip.pdf")));
    const PdfWord& first = requireWord(words, QStringLiteral("CORTE"));
    QStringList line;
    // Collects the words on the same line that start inside the description box, whose left edge
    // is at 12.328; this leaves out the other columns of the row.
    for (const PdfWord& w : words)
        if (std::abs(w.top - first.top) < kTolerance && w.left >= first.left && w.left < kMargin + 12.328 + box)
            line << w.text;
    // The PDF must show the same cut as the document. Trimming is needed because a cut just after
    // a space leaves a trailing blank that the joined words do not have.
    EXPECT_EQ(line.join(QLatin1Char(' ')), printed.trimmed());
}

}  // namespace
