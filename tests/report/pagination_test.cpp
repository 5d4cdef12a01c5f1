// How bands flow onto pages: groups, repeated values, stretching memos,
// keep-together, bands taller than a page. Checked through PDF output.
#include <gtest/gtest.h>

#include <set>

#include "platform/report/generator.h"
#include "qt_printers.h"
#include "report_test_support.h"

using namespace platform::report;
using namespace report_test;

namespace {

// Positions read back from a PDF are compared within this many millimetres. It is far below the 5
// mm of a detail line and the roughly 3.15 mm of a memo line, so a band or text line that is off
// by one still fails.
constexpr double kTolerance = 0.12;
constexpr double kMargin = 10;
constexpr double kHeader = 10;
constexpr double kFooter = 5;
constexpr double kDetail = 5;
// Page coordinates count from the paper's top edge: 10 mm of margin plus 10 mm of page header put
// the first body band at 20 mm.
constexpr double kBodyTop = kMargin + kHeader;
// What is left for bands: 297.127 - 20 - 10 - 5 = 262.127. The row counts in the tests below are
// chosen against this number, so a change to a margin, header, footer or detail height moves their
// page breaks.
constexpr double kBodyHeight = 297.127 - 2 * kMargin - kHeader - kFooter;  // 262.127 mm: 52 detail lines
// 2288 / 2048 of 8 pt is 8.9375 pt, or about 3.153 mm per line. One line therefore fits a 5 mm
// detail band and two do not.
const double kMemoLine = (1854.0 + 434.0) / 2048.0 * 8 * 25.4 / 72;        // Arial 8 pt: win ascent + descent

// The label is given a width of 0, because tests look it up by its text and do not depend on its
// box. Left and top are relative to the band, so the page margin has to be added when comparing
// with PDF positions.
Label& addLabel(Band& band, const QString& text, double left, double top) {
    Label& label = band.add<Label>();
    label.text = text;
    label.box = {left, top, 0};
    label.font = FontSpec(QStringLiteral("Arial"), 8);
    return label;
}

// The column name is passed twice: as the constructor argument, by which
// report->element<DataField>() finds the field later, and as the column to read. Tests can thus
// point "CODE" at another column and still look it up as "CODE".
DataField& addField(Band& band, const QString& column, double left, double top = 0) {
    DataField& field = band.add<DataField>(column);
    field.column = column;
    field.box = {left, top, 60};
    field.font = FontSpec(QStringLiteral("Arial"), 8);
    return field;
}

// Page header "CABECALHO", page footer "RODAPE" with the page number, a detail
// line with columns TAG and CODE; groups on G when asked.
std::unique_ptr<Report> simpleReport(bool withGroup, bool keepTogether = false) {
    auto report = std::make_unique<Report>();
    report->page.marginLeftMm = report->page.marginTopMm = report->page.marginRightMm = report->page.marginBottomMm =
        kMargin;
    report->pageHeader.heightMm = kHeader;
    addLabel(report->pageHeader, QStringLiteral("CABECALHO"), 0, 0);
    report->pageFooter.heightMm = kFooter;
    addLabel(report->pageFooter, QStringLiteral("RODAPE"), 0, 0);
    // The page number is printed as a word of its own in every footer, 100 mm from the left
    // margin, so searches for bare numbers have to reckon with it.
    SystemVariable& number = report->pageFooter.add<SystemVariable>();
    number.variable = SystemVariable::Variable::PageNumber;
    number.box = {100, 0, 0};
    number.font = FontSpec(QStringLiteral("Arial"), 8);
    report->detail.heightMm = kDetail;
    addField(report->detail, QStringLiteral("TAG"), 0);
    addField(report->detail, QStringLiteral("CODE"), 80);
    if (withGroup) {
        // "Grupo" is the group's name and "G" the column whose value separates one group from the
        // next. SumField::resetGroup and DataField::reprintAfterGroup refer to the name, not to
        // the column.
        Group& group = report->addGroup(QStringLiteral("Grupo"), QStringLiteral("G"));
        group.keepTogether = keepTogether;
        group.header.heightMm = kDetail;
        addLabel(group.header, QStringLiteral("INICIO-GRUPO"), 0, 0);
        group.footer.heightMm = kDetail;
        addLabel(group.footer, QStringLiteral("FIM-GRUPO"), 0, 0);
        // The sum starts afresh with each "Grupo", so a footer shows its own group's N and not a
        // running total. With N = 1 per row, as addGroupRows fills it, it equals the number of
        // lines in the group.
        SumField& sum = group.footer.add<SumField>();
        sum.column = QStringLiteral("N");
        sum.resetGroup = QStringLiteral("Grupo");
        sum.box = {80, 0, 20};
        sum.alignment = Alignment::Right;
        sum.font = FontSpec(QStringLiteral("Arial"), 8);
    }
    report->summary.heightMm = kDetail;
    addLabel(report->summary, QStringLiteral("RESUMO"), 0, 0);
    return report;
}

// One row of test data. The group values have to arrive in runs, as the tests supply them, since
// the report prints rows in the order given.
struct SimpleRow {
    qint64 group;
    QString tag;
    QString code;
    qint64 n;
};

// The column names and the values in addRow must stay in the same order, as they are matched by
// position: G, TAG, CODE, N.
std::unique_ptr<MemoryPipeline> simplePipeline(const std::vector<SimpleRow>& rows) {
    auto pipeline = std::make_unique<MemoryPipeline>(QStringList{"G", "TAG", "CODE", "N"});
    for (const SimpleRow& row : rows) pipeline->addRow({row.group, row.tag, row.code, row.n});
    return pipeline;
}

// `count` rows in group g tagged "g<g>r<i>".
void addGroupRows(std::vector<SimpleRow>& rows, qint64 g, int count, const QString& code = QStringLiteral("X")) {
    for (int i = 1; i <= count; ++i) rows.push_back({g, QStringLiteral("g%1r%2").arg(g).arg(i), code, 1});
}

// Generates, writes the PDF and reads its words back, so assertions see what a reader finds on the
// page rather than the layout's own data. documentOut is for tests that also need the page count.
// The name is the output file's, and each test uses its own.
std::vector<PdfWord> generateWords(Report& report, DataPipeline& data, const QString& name,
                                   std::shared_ptr<const Document>* documentOut = nullptr) {
    const auto document = generate(report, data);
    if (documentOut != nullptr) *documentOut = document;
    return pdfWords(writeTestPdf(*document, name));
}

// Page 0 searches the whole file, while pages themselves count from 1. A missing word throws,
// which ends the test with the word's name instead of dereferencing null. The result refers to the
// word findWord points at, so keep the vector alive while using it.
const PdfWord& requireWord(const std::vector<PdfWord>& words, const QString& text, int page = 0) {
    const PdfWord* word = findWord(words, text, page);
    if (word == nullptr) throw std::runtime_error("word not found in the PDF: " + text.toStdString());
    return *word;
}

TEST(ReportPagination, EveryGroupGetsItsFooterAlsoWithOneLine) {
    auto report = simpleReport(true);
    std::vector<SimpleRow> rows;
    for (qint64 g = 1; g <= 5; ++g) rows.push_back({g, QStringLiteral("linha%1").arg(g), "X", g * 10});
    // A second row for group 5 makes one group longer than one line; its footer must then show 50
    // + 7 and not 50, which is why the loop below stops at group 4.
    rows.push_back({5, QStringLiteral("linha5b"), "X", 7});
    auto data = simplePipeline(rows);
    const auto words = generateWords(*report, *data, QStringLiteral("one-line-groups.pdf"));
    EXPECT_EQ(countWords(words, QStringLiteral("INICIO-GRUPO")), 5);
    EXPECT_EQ(countWords(words, QStringLiteral("FIM-GRUPO")), 5);
    // Each footer follows its group's last line and shows that group's sum.
    for (qint64 g = 1; g <= 4; ++g) {
        // Tops can be compared without looking at the page: 6 lines, 5 group headers, 5 group
        // footers and the summary take 17 x 5 = 85 mm, well within one page.
        const PdfWord& line = requireWord(words, QStringLiteral("linha%1").arg(g));
        const PdfWord& sum = requireWord(words, QString::number(g * 10));
        EXPECT_NEAR(sum.top, line.top + kDetail, kTolerance) << "group " << g;
    }
    EXPECT_NE(findWord(words, QStringLiteral("57")), nullptr);  // 50 + 7 for the two-line group
}

TEST(ReportPagination, RepeatedValuesPrintOnlyWhenTheyChange) {
    auto report = simpleReport(true);
    auto& code = report->element<DataField>(QStringLiteral("CODE"));
    code.suppressRepeated = true;
    code.reprintAfterGroup = QStringLiteral("Grupo");
    // The value is compared with the row before, not with all earlier ones: a5 prints AAA again
    // after BBB. b1 has the same AAA as a5 and prints only because a new group begins; b2 is
    // suppressed again.
    std::vector<SimpleRow> rows{{1, "a1", "AAA", 1}, {1, "a2", "AAA", 1}, {1, "a3", "BBB", 1}, {1, "a4", "BBB", 1},
                                {1, "a5", "AAA", 1}, {2, "b1", "AAA", 1}, {2, "b2", "AAA", 1}};
    auto data = simplePipeline(rows);
    const auto words = generateWords(*report, *data, QStringLiteral("repeated.pdf"));
    const std::vector<std::pair<QString, bool>> expected{{"a1", true}, {"a2", false}, {"a3", true}, {"a4", false},
                                                         {"a5", true}, {"b1", true},  {"b2", false}};
    for (const auto& [tag, printed] : expected) {
        const PdfWord& line = requireWord(words, tag);
        bool found = false;
        // The code belongs to a row when it stands at the same height as that row's tag. This
        // works because all the bands fit on one page.
        for (const PdfWord& w : words)
            if ((w.text == "AAA" || w.text == "BBB") && std::abs(w.top - line.top) < kTolerance) found = true;
        EXPECT_EQ(found, printed) << tag.toStdString();
    }
}

TEST(ReportPagination, RepeatedValuesPrintAgainAtTheTopOfANewPage) {
    auto report = simpleReport(false);
    report->element<DataField>(QStringLiteral("CODE")).suppressRepeated = true;
    std::vector<SimpleRow> rows;
    // Without groups a page holds 52 lines, so 120 lines split into 52, 52 and 16, and the summary
    // still fits on page 3. The value is the same throughout, so only the page change can make it
    // print again.
    addGroupRows(rows, 1, 120, QStringLiteral("MESMO"));
    auto data = simplePipeline(rows);
    std::shared_ptr<const Document> document;
    const auto words = generateWords(*report, *data, QStringLiteral("repeated-pages.pdf"), &document);
    ASSERT_EQ(document->pageCount(), 3);
    for (int page = 1; page <= 3; ++page) {
        EXPECT_EQ(countWords(words, QStringLiteral("MESMO"), page), 1) << "page " << page;
        const PdfWord& code = requireWord(words, QStringLiteral("MESMO"), page);
        // The single print per page has to be on the first body line; a count of one alone would
        // also accept it further down.
        EXPECT_NEAR(code.top, kBodyTop, kTolerance);
    }
}

TEST(ReportPagination, AWrappedMemoStretchesItsBand) {
    auto report = simpleReport(false);
    report->element<DataField>(QStringLiteral("CODE")).visible = false;  // the memo shows CODE
    Memo& memo = report->detail.add<Memo>(QStringLiteral("ppMemo"));
    memo.column = QStringLiteral("CODE");
    // The box starts 120 mm into the band, which is 130 mm on the page, and is 40 mm wide, so its
    // right edge lies at kMargin + 160.
    memo.box = {120, 0, 40, kDetail};
    memo.font = FontSpec(QStringLiteral("Arial"), 8);
    report->detail.growsWithContent = true;
    const QString longText = QStringLiteral(
        "Lancamento sem conta contabil definida para o historico informado no documento fiscal de entrada");
    // Each row probes the one before it: a band's height is measured as the distance from its tag
    // to the next tag. "quarta" is there only to give the end of "terceira".
    std::vector<SimpleRow> rows{{1, "primeira", longText, 1},
                                {1, "segunda", "curta", 1},
                                {1, "terceira", "um\n\ndois", 1},
                                {1, "quarta", "x", 1}};
    auto data = simplePipeline(rows);
    const auto words = generateWords(*report, *data, QStringLiteral("memo.pdf"));

    const PdfWord& first = requireWord(words, QStringLiteral("primeira"));
    const PdfWord& second = requireWord(words, QStringLiteral("segunda"));
    // Holds the distinct heights at which memo words start, in tenths of a millimetre. Words on
    // the same line fall into one entry, so the set's size is the number of wrapped lines.
    std::set<long> lineTops;
    // Memo words are picked by position: right of the memo's left edge and between the tops of the
    // first and second rows. The upper bound excludes "curta", which starts with the second row.
    for (const PdfWord& w : words)
        if (w.left >= kMargin + 120 - kTolerance && w.top >= first.top - kTolerance && w.top < second.top - kTolerance)
            lineTops.insert(std::lround(w.top * 10));
    // The long text wraps in the 40 mm box onto several lines, all inside it.
    const int memoLines = int(lineTops.size());
    // Three lines need about 9.46 mm, more than the 5 mm design height, so the next check really
    // measures a stretched band.
    ASSERT_GE(memoLines, 3);
    EXPECT_NEAR(second.top - first.top, memoLines * kMemoLine, kTolerance);
    for (const PdfWord& w : words) {
        if (w.text == QLatin1String("definida") || w.text == QLatin1String("entrada")) {
            EXPECT_LE(w.right, kMargin + 160 + kTolerance);
        }
    }
    // A short text leaves the band at its design height; an empty line is kept.
    const PdfWord& third = requireWord(words, QStringLiteral("terceira"));
    EXPECT_NEAR(third.top - second.top, kDetail, kTolerance);
    const PdfWord& one = requireWord(words, QStringLiteral("um"));
    const PdfWord& two = requireWord(words, QStringLiteral("dois"));
    // The empty line between "um" and "dois" takes up a line of its own, so they stand two line
    // heights apart, about 6.3 mm.
    EXPECT_NEAR(two.top - one.top, 2 * kMemoLine, kTolerance);
    const PdfWord& fourth = requireWord(words, QStringLiteral("quarta"));
    // Three lines, the empty one included, make about 9.46 mm, and that replaces the 5 mm design
    // height instead of being added to it.
    EXPECT_NEAR(fourth.top - third.top, 3 * kMemoLine, kTolerance);
}

TEST(ReportPagination, InABandOfFixedHeightAMemoStopsAtTheBandsBottom) {
    auto report = simpleReport(false);
    report->element<DataField>(QStringLiteral("CODE")).visible = false;
    report->detail.heightMm = 10;  // room for three memo lines
    report->detail.growsWithContent = false;
    Memo& memo = report->detail.add<Memo>();
    memo.column = QStringLiteral("CODE");
    // The box is only 5 mm high while three lines are expected to show: the limit is the bottom of
    // the 10 mm band. Three lines take 9.46 mm, and a fourth would end at 12.61 mm.
    memo.box = {120, 0, 60, 5};
    memo.font = FontSpec(QStringLiteral("Arial"), 8);
    auto data = simplePipeline({{1, "primeira", "m1\nm2\nm3\nm4\nm5", 1}, {1, "segunda", "x", 1}});
    const auto words = generateWords(*report, *data, QStringLiteral("fixed-memo.pdf"));
    for (const char* shown : {"m1", "m2", "m3"}) EXPECT_NE(findWord(words, shown), nullptr) << shown;
    EXPECT_EQ(findWord(words, QStringLiteral("m4")), nullptr);
    // The lines that were cut off must not push the next row down; it starts exactly one band
    // height later.
    EXPECT_NEAR(requireWord(words, QStringLiteral("segunda")).top - requireWord(words, QStringLiteral("primeira")).top,
                10, kTolerance);
}

TEST(ReportPagination, AGroupThatKeepsTogetherMovesWholeToTheNextPage) {
    // Four groups of 10 lines take 4 x 60 mm of the 262 mm body; the fifth needs 60 mm more.
    std::vector<SimpleRow> rows;
    for (qint64 g = 1; g <= 5; ++g) addGroupRows(rows, g, 10);
    {
        auto report = simpleReport(true, true);
        auto data = simplePipeline(rows);
        const auto words = generateWords(*report, *data, QStringLiteral("keep-together.pdf"));
        // Each group is 10 lines plus header and footer, 12 x 5 = 60 mm. Four end at 240 mm, and
        // the 22 mm left cannot hold the fifth.
        EXPECT_EQ(requireWord(words, QStringLiteral("g4r10")).page, 1);
        const PdfWord& moved = requireWord(words, QStringLiteral("g5r1"));
        EXPECT_EQ(moved.page, 2);
        EXPECT_NEAR(moved.top, kBodyTop + kDetail, kTolerance);  // under its group header
        EXPECT_EQ(requireWord(words, QStringLiteral("g5r10")).page, 2);
    }
    {
        auto report = simpleReport(true, false);
        auto data = simplePipeline(rows);
        const auto words = generateWords(*report, *data, QStringLiteral("no-keep-together.pdf"));
        // The same rows without keepTogether: the remaining 22 mm take the fifth group's header
        // and three lines, and the others go to page 2. This shows that the move above came from
        // the flag.
        EXPECT_EQ(requireWord(words, QStringLiteral("g5r1")).page, 1);
        EXPECT_EQ(requireWord(words, QStringLiteral("g5r10")).page, 2);
    }
}

TEST(ReportPagination, AGroupLongerThanAPageStartsWhereItIs) {
    std::vector<SimpleRow> rows;
    addGroupRows(rows, 1, 10);
    // 80 lines with header and footer need 410 mm, which no page can hold, so moving the group
    // would gain nothing. After the first group's 60 mm, page 1 takes its header and 39 lines; the
    // other 41 and the footer go to page 2.
    addGroupRows(rows, 2, 80);
    auto report = simpleReport(true, true);
    auto data = simplePipeline(rows);
    const auto words = generateWords(*report, *data, QStringLiteral("long-group.pdf"));
    EXPECT_EQ(requireWord(words, QStringLiteral("g2r1")).page, 1);
    EXPECT_EQ(requireWord(words, QStringLiteral("g2r80")).page, 2);
}

TEST(ReportPagination, AGroupHeaderNeverEndsAPageAlone) {
    // 51 lines leave 5 mm: room for the next group's header but not for its first line.
    std::vector<SimpleRow> rows;
    addGroupRows(rows, 1, 49);
    addGroupRows(rows, 2, 3);
    // keepTogether is off, so only the rule about lone headers can move the second group. Its
    // header and first line need 10 mm together, more than page 1 has left.
    auto report = simpleReport(true, false);
    auto data = simplePipeline(rows);
    const auto words = generateWords(*report, *data, QStringLiteral("orphan.pdf"));
    EXPECT_EQ(requireWord(words, QStringLiteral("g1r49")).page, 1);
    // The one header on page 1 is the first group's. Checking both pages shows that the second
    // header moved, and was neither left behind nor printed twice.
    EXPECT_EQ(countWords(words, QStringLiteral("INICIO-GRUPO"), 1), 1);
    EXPECT_EQ(countWords(words, QStringLiteral("INICIO-GRUPO"), 2), 1);
    EXPECT_EQ(requireWord(words, QStringLiteral("g2r1")).page, 2);
}

TEST(ReportPagination, AMemoTallerThanAPageContinuesOnTheNextPages) {
    auto report = simpleReport(false);
    report->element<DataField>(QStringLiteral("CODE")).visible = false;  // the memo shows CODE
    Memo& memo = report->detail.add<Memo>();
    memo.column = QStringLiteral("CODE");
    memo.box = {120, 0, 60, kDetail};
    memo.font = FontSpec(QStringLiteral("Arial"), 8);
    QStringList lines;
    // 150 lines of about 3.153 mm make some 473 mm, against a body of 262 mm, so the band must be
    // split between lines. Each line has its own number so that a lost one is noticed.
    for (int i = 1; i <= 150; ++i) lines << QStringLiteral("linha%1").arg(i);
    std::vector<SimpleRow> rows{{1, "antes", "x", 1}, {1, "longa", lines.join('\n'), 1}, {1, "depois", "y", 1}};
    auto data = simplePipeline(rows);
    std::shared_ptr<const Document> document;
    const auto words = generateWords(*report, *data, QStringLiteral("tall-memo.pdf"), &document);
    ASSERT_GE(document->pageCount(), 2);
    int previousPage = 0;
    double previousTop = 0;
    for (int i = 1; i <= 150; ++i) {
        const PdfWord& word = requireWord(words, QStringLiteral("linha%1").arg(i));
        // The word's top plus one line height is where its line ends; it must not pass 282.127 mm,
        // where the page footer begins.
        EXPECT_LE(word.top + kMemoLine, 297.127 - kMargin - kFooter + kTolerance) << i;  // above the footer
        EXPECT_TRUE(word.page > previousPage || word.top > previousTop) << i;            // in order
        previousPage = word.page;
        previousTop = word.top;
    }
    // The row after the memo follows the memo's last part, so it belongs on the last page and not
    // on the page where the memo began.
    EXPECT_EQ(requireWord(words, QStringLiteral("depois")).page, document->pageCount());
}

TEST(ReportPagination, AReportWithoutRowsPrintsOnePageWithItsFrame) {
    // The report has a group on purpose: without rows no group is ever opened, so no group footer
    // may appear, while page header, summary and page footer still print.
    auto report = simpleReport(true);
    auto data = simplePipeline({});
    std::shared_ptr<const Document> document;
    const auto words = generateWords(*report, *data, QStringLiteral("empty.pdf"), &document);
    EXPECT_EQ(document->pageCount(), 1);
    EXPECT_NE(findWord(words, QStringLiteral("CABECALHO")), nullptr);
    EXPECT_NE(findWord(words, QStringLiteral("RESUMO")), nullptr);
    EXPECT_NE(findWord(words, QStringLiteral("RODAPE")), nullptr);
    EXPECT_EQ(findWord(words, QStringLiteral("FIM-GRUPO")), nullptr);
}

TEST(ReportPagination, AnUnknownColumnIsAnErrorNamingIt) {
    auto report = simpleReport(false);
    report->element<DataField>(QStringLiteral("CODE")).column = QStringLiteral("CODIGO_INEXISTENTE");
    auto data = simplePipeline({{1, "a", "b", 1}});
    try {
        // Only generation is run, as no PDF can come of it. FAIL() leaves the test when nothing is
        // thrown, and an exception of another type is not caught here and fails the test too.
        generate(*report, *data);
        FAIL() << "no error";
    } catch (const std::invalid_argument& error) {
        EXPECT_NE(std::string(error.what()).find("CODIGO_INEXISTENTE"), std::string::npos);
    }
}

TEST(ReportPagination, ColumnsAreFoundWithoutRegardToCase) {
    auto report = simpleReport(false);
    // The field is looked up under its name "CODE", then told to read "code", while the pipeline
    // calls the column "CODE".
    report->element<DataField>(QStringLiteral("CODE")).column = QStringLiteral("code");
    auto data = simplePipeline({{1, "a", "valor", 1}});
    const auto words = generateWords(*report, *data, QStringLiteral("case.pdf"));
    EXPECT_NE(findWord(words, QStringLiteral("valor")), nullptr);
}

}  // namespace
