/*
 * Builds a complete banded report and the in-memory data that fits it, so that tests can generate
 * real pages without a database. The two halves meet only through column names: the pipeline pairs
 * the names with one value list per row, and the fields, sums and groups of the layout refer to
 * the same names as text. Small helpers add an element to a band and return a reference to it,
 * through which the builder sets the rarer properties. Tests measure the printed result in
 * millimetres, so moving an element here can break checks elsewhere.
 */
#include "loading_report_fixture.h"

using namespace platform::report;

namespace report_test {

namespace {

FontSpec arial(double points) { return FontSpec(QStringLiteral("Arial"), points); }

// A box is left, top, width and height in that order; callers that give three numbers leave the
// height at its default. The name may be empty for fixed captions, but a label to be filled in
// later needs one to be found by.
Label& label(Band& band, const QString& name, const QString& text, BoxMm box, FontSpec font,
             Alignment alignment = Alignment::Left) {
    Label& l = band.add<Label>(name);
    l.text = text;
    l.box = box;
    l.font = font;
    l.alignment = alignment;
    return l;
}

// The column also serves as the element's name, so a second field on the same column would share
// its name.
DataField& field(Band& band, const QString& column, BoxMm box, FontSpec font, Alignment alignment = Alignment::Left,
                 const QString& format = {}) {
    DataField& f = band.add<DataField>(column);
    f.column = column;
    f.box = box;
    f.font = font;
    f.alignment = alignment;
    f.format = format;
    return f;
}

// resetGroup takes the name of a group, such as "DataProducao", and not its column. The name is
// separate from the column because one column is summed at three levels: date, manifest and whole
// report.
SumField& sum(Band& band, const QString& name, const QString& column, const QString& resetGroup, BoxMm box,
              const QString& format = {}) {
    SumField& s = band.add<SumField>(name);
    s.column = column;
    s.resetGroup = resetGroup;
    s.box = box;
    s.font = arial(7).withBold();
    s.alignment = Alignment::Right;
    s.format = format;
    return s;
}

// The box has no height; the thickness comes from the weight alone. 0.75 pt is about 0.26 mm,
// which is why the PNG test looks for ink 0.13 mm below the top.
void line(Band& band, double left, double top, double width) {
    Line& l = band.add<Line>();
    l.box = {left, top, width, 0};
    l.weightPoints = 0.75;
}

}  // namespace

// The order is shared with loadingValues(): the nth name here labels the nth value there, so a
// column is added or moved in both lists together.
QStringList loadingColumns() {
    return {"SEQUENCIAL_ROMANEIO",
            "LACRE_INSPECAO",
            "CODIGO_PRODUTO",
            "DESCRICAO",
            "QUANTIDADE_CAIXA",
            "SIF",
            "ID_RECEPCAO_ITEM_RASTREADO",
            "TIPO_CERTIFICADO",
            "CERTIFICADO_SANITARIO",
            "DATA_PRODUCAO",
            "DT_PRODUCAO_MIN",
            "DT_PRODUCAO_MAX",
            "EXPEDIDO"};
}

// Columns that LoadingRow lacks are constants or derived. Product 10 made on 1 January 2024 gets
// the tracked item id 100 and a date range from 29 December 2023 to 4 January 2024.
QVariantList loadingValues(const LoadingRow& row) {
    return {QVariant(row.manifest),
            QVariant(row.seal),
            QVariant(row.product),
            QVariant(row.description),
            QVariant(row.boxes),
            QVariant(QStringLiteral("1234")),
            QVariant(qint64(row.product * 10)),
            QVariant(QStringLiteral("CSI")),
            QVariant(QStringLiteral("A-77")),
            QVariant(row.production),
            QVariant(row.production.addDays(-3)),
            QVariant(row.production.addDays(3)),
            QVariant(row.shipped)};
}

// Rows go in as given, without sorting, so the caller supplies them already ordered by manifest
// and date.
std::unique_ptr<MemoryPipeline> loadingPipeline(const std::vector<LoadingRow>& rows) {
    auto pipeline = std::make_unique<MemoryPipeline>(loadingColumns());
    for (const LoadingRow& row : rows) pipeline->addRow(loadingValues(row));
    return pipeline;
}

// Positions are relative to the band and lie inside the paper's margin: an element at 26.890 in
// the page header is 6.35 + 26.890 mm down the sheet.
std::unique_ptr<Report> buildLoadingReport() {
    auto report = std::make_unique<Report>();

    Band& header = report->pageHeader;
    header.heightMm = kPageHeaderHeight;
    ImageElement& logo = header.add<ImageElement>(QStringLiteral("ppLogo"));
    // No image is set here; a test that wants one assigns it by this name in the before-print
    // hook.
    logo.box = {1.323, 0.529, 39.688, 14.288};
    label(header, "ppTitulo", "Rastreabilidade - Carregamento de Produtos", {80.528, 8.467, 115.709},
          arial(16).withBold());
    line(header, 0, 15.344, 197.379);
    label(header, "ppLblTitEmpresa", "Empresa:", {0.363, 19.066, 21.166}, arial(7).withItalic(), Alignment::Right);
    label(header, "ppLblEmpresa", "", {22.314, 19.066, 130.437}, arial(7).withItalic());
    label(header, "ppLblTitRomaneio", "Romaneio:", {10.488, 22.225, 11.112}, arial(7).withItalic(), Alignment::Right);
    label(header, "ppLblRomaneio", "", {22.314, 22.241, 84.667}, arial(7).withItalic());
    FilledRect& codeBox = header.add<FilledRect>(QStringLiteral("ppCodeBox"));
    // The grey starts 0.585 mm left of the code's own box (188.279 against 188.864), leaving a
    // strip without text where the PNG test reads the fill colour.
    codeBox.box = {188.279, 26.890, 9.329, 4.735};
    codeBox.fill = QColor(0xD7, 0xD7, 0xD7);
    label(header, "ppCodigo", "R203", {188.864, 27.503, 7.798}, arial(9).withBold(), Alignment::Right);
    line(header, 0.043, 31.754, 197.380);
    label(header, "", "Produto", {1.323, 32.000, 0}, arial(7).withBold());
    label(header, "", "Descrição", {12.328, 32.000, 73.025}, arial(7).withBold());
    label(header, "", "Peso", {164.836, 32.095, 13.758}, arial(7).withBold(), Alignment::Right);
    label(header, "", "Caixas", {179.393, 32.000, 17.467}, arial(7).withBold(), Alignment::Right);
    line(header, 0, 34.794, 197.379);

    // The manifest is added before the date group and is the outer of the two. Its name is what
    // the sums and reprintAfterGroup refer to.
    Group& manifest = report->addGroup(QStringLiteral("Romaneio"), QStringLiteral("SEQUENCIAL_ROMANEIO"));
    manifest.header.heightMm = kManifestHeaderHeight;
    label(manifest.header, "", "Romaneio:", {3.175, 0.888, 12.788}, arial(7).withBold());
    DataField& number = field(manifest.header, "SEQUENCIAL_ROMANEIO", {16.140, 0.909, 0}, arial(7).withBold());
    // The box above has width 0, so the number's width has to come from its text.
    number.autoSize = true;
    label(manifest.header, "", "Lacre:", {36.418, 0.888, 7.601}, arial(7).withBold());
    field(manifest.header, "LACRE_INSPECAO", {44.666, 0.879, 28.310}, arial(7).withBold());
    line(manifest.header, 0, 4.144, 197.379);
    manifest.footer.heightMm = kManifestFooterHeight;
    line(manifest.footer, 0, 0, 197.379);
    sum(manifest.footer, "ppPesoRomaneio", "EXPEDIDO", "Romaneio", {162.984, 0.265, 14.023}, "#,##0.000");
    sum(manifest.footer, "ppCaixasRomaneio", "QUANTIDADE_CAIXA", "Romaneio", {177.767, 0.529, 19.348});

    // Only the footer of this group is given a height and elements; the date band closes a run of
    // details and has no heading.
    Group& date = report->addGroup(QStringLiteral("DataProducao"), QStringLiteral("DATA_PRODUCAO"));
    date.keepTogether = true;
    date.footer.heightMm = kDateFooterHeight;
    line(date.footer, 86.254, 0, 110.596);
    label(date.footer, "", "Data de Produção", {99.333, 0.808, 20.745}, arial(7).withBold());
    // The minimum and maximum depend only on the production date, so rows of one date group agree
    // on them, whichever row the footer reads.
    field(date.footer, "DT_PRODUCAO_MIN", {120.754, 0.777, 11.941}, arial(7).withBold());
    label(date.footer, "", "a", {133.748, 0.823, 0}, arial(7).withBold());
    field(date.footer, "DT_PRODUCAO_MAX", {135.966, 0.808, 13.125}, arial(7).withBold());
    // The weight sum has the same left and width as the detail's weight field, so both end at
    // 177.007 mm and the figures line up on the right.
    sum(date.footer, "ppPesoData", "EXPEDIDO", "DataProducao", {162.984, 0.529, 14.023}, "#,##0.000");
    sum(date.footer, "ppCaixasData", "QUANTIDADE_CAIXA", "DataProducao", {177.477, 0.751, 19.348});

    Band& detail = report->detail;
    detail.heightMm = kDetailHeight;
    DataField& code = field(detail, "CODIGO_PRODUTO", {0.528, 0, 10.723}, arial(6));
    code.suppressRepeated = true;
    // A product that continues into the next manifest is printed again there. With the live test's
    // rows, product 17 would otherwise stay blank from row 300 on.
    code.reprintAfterGroup = QStringLiteral("Romaneio");
    DataField& description = field(detail, "DESCRICAO", {12.328, 0, 73.025}, arial(6));
    description.suppressRepeated = true;
    description.reprintAfterGroup = QStringLiteral("Romaneio");
    field(detail, "ID_RECEPCAO_ITEM_RASTREADO", {86.233, 0, 10.939}, arial(6), Alignment::Right);
    field(detail, "SIF", {97.923, 0, 6.879}, arial(6));
    field(detail, "DATA_PRODUCAO", {147.109, 0, 16.404}, arial(6), Alignment::Left, "DD/MM/YYYY");
    field(detail, "EXPEDIDO", {162.984, 0, 14.023}, arial(6), Alignment::Right, "#,##0.000");
    field(detail, "QUANTIDADE_CAIXA", {177.594, 0, 19.231}, arial(6), Alignment::Right);

    Band& summary = report->summary;
    summary.heightMm = 4.498;
    line(summary, 0, 0, 197.379);
    label(summary, "", "TOTAL", {0.529, 0.529, 18.256}, arial(7).withBold());
    // The empty reset group belongs to no group, so this total runs over the whole report.
    sum(summary, "ppPesoTotal", "EXPEDIDO", "", {164.836, 0.265, 13.758}, "#,##0.000");
    sum(summary, "ppCaixasTotal", "QUANTIDADE_CAIXA", "", {177.884, 0.529, 19.231});
    line(summary, 0, 3.703, 197.379);

    Band& footer = report->pageFooter;
    footer.heightMm = kPageFooterHeight;
    line(footer, 0, 0, 197.379);
    label(footer, "", "TELVARO Software", {0, 0.264, 0}, FontSpec(QStringLiteral("Verdana"), 9));
    label(footer, "ppNomeUsuario", "", {71.129, 0.264, 0}, arial(9));
    label(footer, "", "Emissão:", {113.409, 0.176, 0}, arial(10));
    SystemVariable& printed = footer.add<SystemVariable>(QStringLiteral("ppEmissao"));
    printed.variable = SystemVariable::Variable::PrintDateTime;
    printed.format = QStringLiteral("DD/MM/YYYY HH:MM");
    printed.box = {129.911, 0.265, 0};
    printed.font = arial(10);
    label(footer, "", "Pag.:", {186.427, 0.264, 0}, arial(10));
    // The total is unknown until the last page is laid out, so this element stays unprinted on
    // early pages. It is also added last: the output test expects a page's text to end with it.
    SystemVariable& pages = footer.add<SystemVariable>(QStringLiteral("ppPaginas"));
    pages.variable = SystemVariable::Variable::PageCount;
    pages.box = {194.989, 0.264, 0};
    pages.font = arial(10);
    return report;
}

}  // namespace report_test
