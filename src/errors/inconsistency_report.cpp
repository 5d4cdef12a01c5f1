/*
 * Builds the layout of the printed inconsistency list from bands whose elements sit at fixed
 * millimetre positions. It holds no data: the detail elements name columns that
 * InconsistencyPipeline supplies, and the company and period labels wait for RelatorioBeforePrint.
 * Headings and detail fields have separate coordinates in buildHeader and buildDetail, so a column
 * has to be moved in both.
 */
#include "errors/inconsistency_report.h"

#include "platform/report/report.h"

namespace errors {

using namespace platform::report;

namespace {

constexpr double kLineLength = 202.1;

FontSpec arial(double points) { return FontSpec(QStringLiteral("Arial"), points); }

// A text in a box of its own width (0: as wide as the text).
Label& label(Band& band, const QString& name, const QString& text, BoxMm box, const FontSpec& font,
             Alignment alignment = Alignment::Left) {
    Label& l = band.add<Label>(name);
    l.text = text;
    l.box = box;
    l.font = font;
    l.alignment = alignment;
    l.autoSize = box.width <= 0;
    return l;
}

// The column serves as both the element's name and the data key, so it must match a name in the
// pipeline's column list.
DataField& field(Band& band, const QString& column, BoxMm box, Alignment alignment) {
    DataField& f = band.add<DataField>(column);
    f.column = column;
    f.box = box;
    f.font = arial(8);
    f.alignment = alignment;
    return f;
}

// The box has no height; the thickness comes from the weight in points.
void line(Band& band, double left, double top) {
    Line& l = band.add<Line>();
    l.box = {left, top, kLineLength, 0};
    l.weightPoints = 0.75;
}

// The column headings at 33.3 mm lie between the rules at 32.8 and 37.3, and the lower rule still
// fits in the 38.1 mm band.
void buildHeader(Band& header) {
    header.heightMm = 38.1;
    label(header, "ppTitulo", "Relação Inconsistências Contabilização", {99.7, 11.4, 97.1}, arial(14).withBold(),
          Alignment::Right);
    line(header, 0.3, 18.3);
    label(header, "", "Empresa:", {0.8, 20.6, 14.0}, arial(9).withItalic());
    // The dash is a placeholder. RelatorioBeforePrint finds this label and pplbPeriodo by name, so
    // renaming either breaks that lookup.
    label(header, "pplbEmpresa", "-", {15.6, 20.6, 113.2}, arial(9).withItalic());
    label(header, "", "Período:", {2.1, 25.4, 12.7}, arial(9).withItalic());
    label(header, "pplbPeriodo", "-", {15.6, 25.4, 67.7}, arial(9).withItalic());
    line(header, 0.0, 32.8);
    label(header, "", "Empresa", {0.8, 33.3, 0}, arial(8));
    label(header, "", "Data", {13.2, 33.3, 0}, arial(8));
    // The heading starts at 40.2 although the field's box starts at 31.0: the key is aligned right
    // and ends at 31.0 + 17.5 = 48.5, so the heading stands over its last digits.
    label(header, "", "Chave", {40.2, 33.3, 0}, arial(8));
    label(header, "", "Espécie", {49.5, 33.3, 0}, arial(8));
    label(header, "", "Documento", {86.5, 33.3, 0}, arial(8));
    label(header, "", "Descrição", {108.0, 33.3, 0}, arial(8));
    line(header, 0.0, 37.3);
}

void buildDetail(Band& detail) {
    detail.heightMm = 3.7;
    // Works together with the memo's stretch below: the memo grows with a long description, and
    // the band grows with it so that the next row starts underneath. 3.7 mm is the height of a
    // single line.
    detail.growsWithContent = true;
    field(detail, "CODIGO_EMPRESA", {0.5, 0, 11.1}, Alignment::Right);
    field(detail, "DATA", {13.2, 0, 16.9}, Alignment::Left);
    field(detail, "CHAVE", {31.0, 0, 17.5}, Alignment::Right);
    field(detail, "ESPECIE", {49.2, 0, 36.0}, Alignment::Left);
    field(detail, "DOCUMENTO", {86.5, 0, 20.6}, Alignment::Left);
    Memo& description = detail.add<Memo>(QStringLiteral("DESCRICAO_ERRO"));
    // Prints the whole description, whereas the grid shows the 250 character DESCRICAO.
    description.column = QStringLiteral("DESCRICAO_ERRO");
    description.box = {108.0, 0, 85.5, 3.7};
    description.font = arial(8);
    description.stretch = true;
}

void buildFooter(Band& footer) {
    footer.heightMm = 5.0;
    line(footer, 0.0, 0.0);
    label(footer, "", "Dorvel - Sistemas Corporativos - RB", {0.0, 0.5, 0}, arial(9));
    label(footer, "", "Emissão:", {138.4, 0.5, 0}, arial(9));
    SystemVariable& date = footer.add<SystemVariable>(QStringLiteral("ppEmissao"));
    // The date and the page number are system variables of the report, so the pipeline needs no
    // columns for them.
    date.variable = SystemVariable::Variable::PrintDate;
    date.box = {153.7, 0.5, 0};
    date.font = arial(9);
    date.autoSize = true;
    label(footer, "", "Pag.:", {178.9, 0.5, 0}, arial(9));
    SystemVariable& page = footer.add<SystemVariable>(QStringLiteral("ppPagina"));
    page.variable = SystemVariable::Variable::PageNumber;
    // The fixed box with right alignment keeps the number's right edge at 195.0 + 6.9 = 201.9 mm,
    // however many digits it has.
    page.box = {195.0, 0.5, 6.9};
    page.font = arial(9);
    page.alignment = Alignment::Right;
}

}  // namespace

// Returns a new report that the caller owns. Its beforePrint hook is not set here; the window
// attaches its own, which fills in the two header labels.
std::unique_ptr<Report> buildInconsistencyReport() {
    auto report = std::make_unique<Report>();
    report->page.paperWidthMm = 210.1;
    report->page.paperHeightMm = 296.9;
    report->page.orientation = Orientation::Portrait;
    report->page.marginTopMm = 6.35;
    report->page.marginBottomMm = 19.05;
    report->page.marginLeftMm = 6.35;
    report->page.marginRightMm = 6.35;
    report->documentName = QStringLiteral("Report");
    buildHeader(report->pageHeader);
    buildDetail(report->detail);
    buildFooter(report->pageFooter);
    return report;
}

}  // namespace errors
