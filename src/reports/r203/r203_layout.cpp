/*
 * Builds the R203 page in code: functions fill the bands and groups with elements placed in
 * millimetres, and CriaRelatorioR203 calls them on a new Report. The text helpers create an
 * element, set its font and box and return it for further settings. Column names given to field
 * and sum must match the columns of the R203 query, and element names that the header-filling
 * functions look up must keep their spelling. No data is read here; labels created with an empty
 * caption get their text just before printing.
 */
#include "reports/r203/r203_layout.h"

#include "platform/report/report.h"

using namespace platform::report;

namespace {

// Length of the rules drawn across the page. The rightmost column has to end before it, as the
// manifest's box total does at 177.767 + 19.348 = 197.115.
constexpr double kBandWidth = 197.379;

FontSpec arial(double points) { return FontSpec(QStringLiteral("Arial"), points); }

// A one-line text box; a width of 0 sizes the box to its text.
template <class T>
T& text(Band& band, const QString& name, const FontSpec& font, double left, double top, double width,
        Alignment alignment = Alignment::Left) {
    T& element = band.add<T>(name);
    element.font = font;
    element.alignment = alignment;
    // The height follows from the font: a point is 0.3528 mm and the factor 1.2 leaves room around
    // the letters, so 7 points give 2.96 mm and 16 points 6.77 mm.
    element.box = {left, top, width, font.pointSize * 0.3528 * 1.2};
    element.autoSize = width <= 0;
    return element;
}

Label& label(Band& band, const QString& name, const QString& caption, const FontSpec& font, double left, double top,
             double width = 0, Alignment alignment = Alignment::Left) {
    Label& l = text<Label>(band, name, font, left, top, width, alignment);
    l.text = caption;
    return l;
}

DataField& field(Band& band, const QString& column, const FontSpec& font, double left, double top, double width,
                 Alignment alignment = Alignment::Left, const QString& format = {}) {
    // The element name is derived from the column, so placing a column twice through this helper
    // would give two elements the same name.
    DataField& f = text<DataField>(band, QStringLiteral("ppDB") + column, font, left, top, width, alignment);
    f.column = column;
    f.format = format;
    return f;
}

// resetGroup names the group at which the sum starts again from zero. The element name is passed
// in because the same column is summed at three levels: production date, manifest and whole
// report.
SumField& sum(Band& band, const QString& name, const QString& column, const QString& resetGroup, double left,
              double top, double width, const QString& format = {}) {
    SumField& s = text<SumField>(band, name, arial(7).withBold(), left, top, width, Alignment::Right);
    s.column = column;
    s.resetGroup = resetGroup;
    s.format = format;
    return s;
}

void line(Band& band, double left, double top, double width, double weight = 0.75) {
    Line& l = band.add<Line>();
    l.box = {left, top, width, 0};
    l.weightPoints = weight;
}

const QString kWeight = QStringLiteral("#,##0.000");
// Serves as the group's name and, in detail, as the group after which repeated values print again;
// the two uses must stay the same text.
const QString kManifestGroup = QStringLiteral("Romaneio");

void pageHeader(Band& band) {
    band.heightMm = 35.190;
    band.growsWithContent = true;
    ImageElement& logo = band.add<ImageElement>(QStringLiteral("ppLogo"));
    logo.box = {1.323, 0.529, 39.688, 14.288};
    logo.keepAspectRatio = false;
    logo.center = true;
    // The title is wider than its designed box in these fonts: sized to its
    // text and kept at the box's right edge, so it stays whole and on the page.
    Label& title = label(band, "ppTitulo", "Rastreabilidade - Carregamento de Produtos", arial(16).withBold(), 80.528,
                         8.467, 115.709, Alignment::Right);
    // Overrides the fixed size that the width of 115.709 gave the title in text(). The right edge
    // to keep is 80.528 + 115.709 = 196.237 mm; at 16 points the title ends at 8.467 + 6.77 =
    // 15.24 mm, just above the rule at 15.344.
    title.autoSize = true;
    line(band, 0, 15.344, kBandWidth);

    const FontSpec italic = arial(7).withItalic();
    label(band, "ppLblTitEmpresa", "Empresa:", italic, 0.363, 19.066, 21.166, Alignment::Right);
    // PreencheCabecalhoR203 finds this label by its name, as it does ppLblRomaneio and
    // ppLblPeriodo; a name changed here must be changed there too.
    label(band, "ppLblEmpresa", "", italic, 22.314, 19.066, 130.437);
    label(band, "ppLblTitRomaneio", "Romaneio:", italic, 10.488, 22.225, 11.112, Alignment::Right);
    label(band, "ppLblRomaneio", "", italic, 22.314, 22.241, 84.667);
    label(band, "ppLblTitPeriodo", "Período:", italic, 0.362, 25.513, 21.167, Alignment::Right);
    label(band, "ppLblPeriodo", "", italic, 22.314, 25.513, 84.667);

    FilledRect& codeBox = band.add<FilledRect>(QStringLiteral("ppCodigoFundo"));
    codeBox.box = {188.279, 26.890, 9.329, 4.735};
    codeBox.fill = QColor(0xD7, 0xD7, 0xD7);
    label(band, "ppCodigo", "R203", arial(9).withBold(), 188.864, 27.503, 7.798, Alignment::Right);
    line(band, 0.043, 31.754, 197.380);

    // The column headings belong to the page header and share no positions with the detail fields
    // in code, so a column moved in detail has to be moved here by hand.
    const FontSpec heading = arial(7).withBold();
    label(band, "ppTitProduto", "Produto", heading, 1.323, 32.000);
    label(band, "ppTitDescricao", "Descrição", heading, 12.328, 32.000, 73.025);
    label(band, "ppTitIdRastr", "Id. Rastr", heading, 86.233, 32.000, 10.794, Alignment::Right);
    label(band, "ppTitSif", "SIF", heading, 97.923, 32.000, 6.879);
    label(band, "ppTitDoc", "Doc.", heading, 105.040, 32.095, 8.996);
    label(band, "ppTitOrigem", "Origem", heading, 114.829, 32.095, 16.404);
    label(band, "ppTitDataProducao", "Data Produção", heading, 146.844, 32.095, 18.256);
    label(band, "ppTitPeso", "Peso", heading, 164.836, 32.095, 13.758, Alignment::Right);
    label(band, "ppTitCaixas", "Caixas", heading, 179.393, 32.000, 17.467, Alignment::Right);
    line(band, 0, 34.794, kBandWidth);
}

void manifestGroup(Group& group) {
    const FontSpec bold = arial(7).withBold();
    group.header.heightMm = 4.763;
    label(group.header, "ppLblGrupoRomaneio", "Romaneio:", bold, 3.175, 0.888, 12.788);
    // The width of 0 lets the number take the room it needs, from just after its label (3.175 +
    // 12.788 = 15.963) up to "Lacre:" at 36.418.
    field(group.header, "SEQUENCIAL_ROMANEIO", bold, 16.140, 0.909, 0);
    label(group.header, "ppLblLacre", "Lacre:", bold, 36.418, 0.888, 7.601);
    field(group.header, "LACRE_INSPECAO", bold, 44.666, 0.879, 28.310);
    line(group.header, 0, 4.144, kBandWidth);

    group.footer.heightMm = 4.763;
    line(group.footer, 0, 0, kBandWidth);
    sum(group.footer, "ppSomaPesoRomaneio", "EXPEDIDO", group.name, 162.984, 0.265, 14.023, kWeight);
    sum(group.footer, "ppSomaCaixasRomaneio", "QUANTIDADE_CAIXA", group.name, 177.767, 0.529, 19.348);
}

void productionDateGroup(Group& group) {
    const FontSpec bold = arial(7).withBold();
    group.keepTogether = true;
    // A production date has no heading of its own: the group shows only through the footer under
    // its lines.
    group.header.heightMm = 0;
    group.footer.heightMm = 5.027;
    line(group.footer, 86.254, 0, 110.596);
    label(group.footer, "ppLblDataProducao", "Data de Produção", bold, 99.333, 0.808, 20.745);
    // Dates as the detail lines print them: a production date with a time of
    // day would not fit between "Data de Produção", "a" and the weight.
    field(group.footer, "DT_PRODUCAO_MIN", bold, 120.754, 0.777, 11.941, Alignment::Left, "DD/MM/YYYY");
    // The "a" joins the two dates into a range and has to fit the gap between them: the first box
    // ends at 120.754 + 11.941 = 132.695 and the second starts at 135.966.
    label(group.footer, "ppLblA", "a", bold, 133.748, 0.823);
    field(group.footer, "DT_PRODUCAO_MAX", bold, 135.966, 0.808, 13.125, Alignment::Left, "DD/MM/YYYY");
    sum(group.footer, "ppSomaPesoData", "EXPEDIDO", group.name, 162.984, 0.529, 14.023, kWeight);
    sum(group.footer, "ppSomaCaixasData", "QUANTIDADE_CAIXA", group.name, 177.477, 0.751, 19.348);
}

void detail(Band& band) {
    // A line of 6-point text is 2.54 mm high, so a larger detail font would soon need a taller
    // band.
    band.heightMm = 2.910;
    band.growsWithContent = true;
    const FontSpec small = arial(6);
    // Code and description print once per run of equal values, and again at
    // the top of a page and at the start of each manifest.
    for (DataField* repeated : {&field(band, "CODIGO_PRODUTO", small, 0.528, 0, 10.723),
                                &field(band, "DESCRICAO", small, 12.328, 0, 73.025)}) {
        // The pointers to both fields are taken before either is used, so adding the second must
        // leave the first where it is. Without the group below, a product that ends one manifest
        // and opens the next would show no code under the new heading.
        repeated->suppressRepeated = true;
        repeated->reprintAfterGroup = kManifestGroup;
    }
    field(band, "ID_RECEPCAO_ITEM_RASTREADO", small, 86.233, 0, 10.939, Alignment::Right);
    field(band, "SIF", small, 97.923, 0, 6.879);
    field(band, "TIPO_CERTIFICADO", small, 105.040, 0, 8.996);
    // Wider than its heading "Origem": the box runs to 114.829 + 32.015 = 146.844, where the
    // heading of the next column starts.
    field(band, "CERTIFICADO_SANITARIO", small, 114.829, 0, 32.015);
    field(band, "DATA_PRODUCAO", small, 147.109, 0, 16.404, Alignment::Left, "DD/MM/YYYY");
    field(band, "EXPEDIDO", small, 162.984, 0, 14.023, Alignment::Right, kWeight);
    field(band, "QUANTIDADE_CAIXA", small, 177.594, 0, 19.231, Alignment::Right);
}

void summary(Band& band) {
    band.heightMm = 4.498;
    band.growsWithContent = true;
    line(band, 0, 0, kBandWidth);
    label(band, "ppLblTotal", "TOTAL", arial(7).withBold(), 0.529, 0.529, 18.256);
    // The empty group name means no restart, so both sums run over all manifests of the report.
    sum(band, "ppSomaPesoTotal", "EXPEDIDO", {}, 164.836, 0.265, 13.758, kWeight);
    sum(band, "ppSomaCaixasTotal", "QUANTIDADE_CAIXA", {}, 177.884, 0.529, 19.231);
    line(band, 0, 3.703, kBandWidth);
}

void pageFooter(Band& band) {
    band.heightMm = 4.763;
    line(band, 0, 0, kBandWidth);
    label(band, "ppLblSoftware", "TELVARO Software", FontSpec(QStringLiteral("Verdana"), 9), 0, 0.264);
    // Filled before printing with the user's name; the width of 0 lets the box follow the name,
    // which has 113.409 - 71.129 = 42.28 mm before "Emissão:".
    label(band, "ppNomeUsuario", "", arial(9), 71.129, 0.264);
    label(band, "ppLblEmissao", "Emissão:", arial(10), 113.409, 0.176);
    auto& printed = text<SystemVariable>(band, "ppDataEmissao", arial(10), 129.911, 0.265, 0);
    printed.variable = SystemVariable::Variable::PrintDateTime;
    printed.format = QStringLiteral("DD/MM/YYYY HH:MM");
    label(band, "ppLblPagina", "Pag.:", arial(10), 186.427, 0.264);
    auto& pages = text<SystemVariable>(band, "ppTotalPaginas", arial(10), 194.989, 0.264, 0);
    pages.variable = SystemVariable::Variable::PageCount;
}

}  // namespace

std::unique_ptr<Report> CriaRelatorioR203() {
    auto report = std::make_unique<Report>();
    report->documentName = QStringLiteral("Report");
    report->info.title = QStringLiteral("R203 - Relatório de Carregamento");
    report->info.subject = QStringLiteral("Rastreabilidade - Carregamento de Produtos");
    // RELATORIOS_VERSION must be a string literal, because it is joined to the text at compile
    // time.
    report->info.creator = QStringLiteral("Relatórios " RELATORIOS_VERSION);
    pageHeader(report->pageHeader);
    // The manifest group comes first and the date group inside it, the order in which the query
    // sorts these columns. A sort that scattered a manifest's rows would split it into several
    // groups, each with its own totals.
    manifestGroup(report->addGroup(kManifestGroup, QStringLiteral("SEQUENCIAL_ROMANEIO")));
    productionDateGroup(report->addGroup(QStringLiteral("DataProducao"), QStringLiteral("DATA_PRODUCAO")));
    detail(report->detail);
    summary(report->summary);
    pageFooter(report->pageFooter);
    return report;
}
