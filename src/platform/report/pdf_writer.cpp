#include "platform/report/pdf_writer.h"

#include <QImage>
#include <QPageSize>
#include <cmath>
#include <map>
#include <vector>

#include "platform/report/font_face.h"
#include "platform/report/page_device.h"
#include "platform/report/pdf_font.h"
#include "platform/report/pdf_syntax.h"

namespace platform::report {

using namespace pdf;

namespace {

double pt(double micrometres) { return micrometresToPoints(micrometres); }

// The paper in points, as printers know it: within half a millimetre of a
// standard size, that size in whole points.
QSizeF paperPoints(const Document& document) {
    const QSizeF paper(document.paperWidthMm(), document.paperHeightMm());
    QSizeF points = paper * kPointsPerMillimetre;
    const QPageSize::PageSizeId id = QPageSize::id(paper, QPageSize::Millimeter, QPageSize::FuzzyMatch);
    if (id != QPageSize::Custom) {
        const QSizeF standard = QPageSize::size(id, QPageSize::Millimeter);
        if (std::abs(standard.width() - paper.width()) < 0.5 && std::abs(standard.height() - paper.height()) < 0.5)
            points = QSizeF(QPageSize::sizePoints(id));
    }
    if (document.orientation() == Orientation::Landscape) points.transpose();
    return points;
}

void appendColour(std::string& out, QRgb colour, const char* op) {
    appendNumber(out, qRed(colour) / 255.0);
    out += ' ';
    appendNumber(out, qGreen(colour) / 255.0);
    out += ' ';
    appendNumber(out, qBlue(colour) / 255.0);
    out += op;
}

// A text as a PDF text string: UTF-16BE with its byte-order mark, in hex.
std::string textString(const QString& text) {
    std::string out = "<FEFF";
    for (QChar c : text) appendHex16(out, c.unicode());
    return out + '>';
}

// A date as PDF writes it: D:YYYYMMDDHHmmSS with the offset from UTC.
std::string dateString(const QDateTime& when) {
    const int offset = when.offsetFromUtc() / 60;
    const QString zone = offset == 0 ? QStringLiteral("Z")
                                     : QStringLiteral("%1%2'%3'")
                                           .arg(offset < 0 ? QLatin1Char('-') : QLatin1Char('+'))
                                           .arg(std::abs(offset) / 60, 2, 10, QLatin1Char('0'))
                                           .arg(std::abs(offset) % 60, 2, 10, QLatin1Char('0'));
    return "(D:" + when.toString(QStringLiteral("yyyyMMddHHmmss")).toStdString() + zone.toStdString() + ")";
}

// The document information: title (the document name when the report has
// none), subject, author, creator, producer and the date the report was
// generated for.
std::string infoDictionary(const Document& document) {
    const DocumentInfo& info = document.info();
    std::string out = "<</Title" + textString(info.title.isEmpty() ? document.documentName() : info.title);
    if (!info.subject.isEmpty()) out += "/Subject" + textString(info.subject);
    if (!info.author.isEmpty()) out += "/Author" + textString(info.author);
    // The program that wrote the file: the product, as readers show it.
    const QString product = QStringLiteral("Relatórios " RELATORIOS_VERSION);
    out += "/Creator" + textString(info.creator.isEmpty() ? product : info.creator);
    out += "/Producer" + textString(product);
    if (document.created().isValid()) out += "/CreationDate" + dateString(document.created());
    return out + ">>";
}

// The page-count values of one kind (style, format, box) share one form.
struct CountForm {
    int style;
    int format;
    Micrometres width;
    Alignment alignment;
    bool clip;
    int object;
    bool sameKind(const PageVariable& v) const {
        return style == v.style && format == v.format && width == v.width && alignment == v.alignment &&
               clip == v.clip;
    }
};

}  // namespace

class PdfWriter::State : public PageDevice {
public:
    State(const QString& path, const Document& document, int compression)
        : m_file(path, compression), m_document(document), m_paper(paperPoints(document)) {
        m_catalog = m_file.reserve();
        m_pages = m_file.reserve();
        m_info = m_file.reserve();
        m_resources = m_file.reserve();
        // The font files, taken now: pages may be written on another thread.
        for (int i = 0; i < document.styleCount(); ++i) {
            const auto face = std::size_t(document.style(i).face);
            if (face >= m_facePaths.size()) m_facePaths.resize(face + 1);
            m_facePaths[face] = FontRegistry::instance().face(int(face)).filePath();
        }
        m_fonts.resize(m_facePaths.size());
    }

    void addPage(const Page& page) {
        m_content.clear();
        m_fill = m_stroke = 0xfffffffe;  // no colour set yet
        m_selected = {};
        m_inText = false;
        walkPage(page, *this);
        endText();
        const int contents = m_file.reserve();
        m_file.writeStream(contents, {}, m_content);
        const int object = m_file.reserve();
        std::string out = "<</Type/Page/Parent ";
        appendReference(out, m_pages);
        out += "/MediaBox[0 0 ";
        appendNumber(out, m_paper.width());
        out += ' ';
        appendNumber(out, m_paper.height());
        out += "]/Resources ";
        appendReference(out, m_resources);
        out += "/Contents ";
        appendReference(out, contents);
        out += ">>";
        m_file.writeObject(object, out);
        m_pageObjects.push_back(object);
    }

    void finish(int totalPages) {
        std::string xobjects;
        for (const CountForm& form : m_forms) writeCountForm(form, totalPages, xobjects);
        for (const auto& [index, object] : m_images) {
            xobjects += "/Im";
            appendInteger(xobjects, index);
            xobjects += ' ';
            appendReference(xobjects, object);
        }
        std::string fonts;
        for (const auto& font : m_fonts)
            if (font) font->writeObjects(m_file, fonts);

        std::string out = "<</Font<<" + fonts + ">>/XObject<<" + xobjects + ">>/ProcSet[/PDF/Text/ImageC]>>";
        m_file.writeObject(m_resources, out);

        out = "<</Type/Pages/Count ";
        appendInteger(out, std::int64_t(m_pageObjects.size()));
        out += "/Kids[";
        for (int object : m_pageObjects) {
            appendReference(out, object);
            out += ' ';
        }
        out += "]>>";
        m_file.writeObject(m_pages, out);

        out = "<</Type/Catalog/Pages ";
        appendReference(out, m_pages);
        out += ">>";
        m_file.writeObject(m_catalog, out);

        m_file.writeObject(m_info, infoDictionary(m_document));
        m_file.finish(m_catalog, m_info);
    }

    // --- the page walk ------------------------------------------------------
    void text(const TextRun& run, QStringView characters) override {
        beginText();
        const TextStyle& style = m_document.style(run.style);
        setFill(style.color);
        m_content += "1 0 0 1 ";
        appendNumber(m_content, pt(run.x));
        m_content += ' ';
        appendNumber(m_content, m_paper.height() - pt(run.baseline));
        m_content += " Tm ";
        fontFor(style.face).appendShow(m_content, characters, style.pointSize, m_selected);
        m_content += '\n';
    }

    void line(const Shape& shape) override {
        endText();
        const bool horizontal = shape.width >= shape.height;
        const double weight = pt(horizontal ? shape.height : shape.width);
        setStroke(shape.color);
        appendNumber(m_content, weight);
        m_content += " w ";
        if (horizontal) {
            const double y = m_paper.height() - pt(shape.y) - weight / 2;
            point(pt(shape.x), y, " m ");
            point(pt(shape.x + shape.width), y, " l S\n");
        } else {
            const double x = pt(shape.x) + weight / 2;
            point(x, m_paper.height() - pt(shape.y), " m ");
            point(x, m_paper.height() - pt(shape.y + shape.height), " l S\n");
        }
    }

    void rectangle(const Shape& shape) override {
        endText();
        setFill(shape.color);
        point(pt(shape.x), m_paper.height() - pt(shape.y + shape.height), " ");
        point(pt(shape.width), pt(shape.height), " re f\n");
    }

    void image(const Shape& shape) override {
        endText();
        const int object = imageObject(shape.image);
        if (object == 0) return;
        m_content += "q ";
        appendNumber(m_content, pt(shape.width));
        m_content += " 0 0 ";
        appendNumber(m_content, pt(shape.height));
        m_content += ' ';
        point(pt(shape.x), m_paper.height() - pt(shape.y + shape.height), " cm /Im");
        appendInteger(m_content, shape.image);
        m_content += " Do Q\n";
    }

    void variable(const PageVariable& variable) override {
        endText();
        int object = 0;
        for (const CountForm& form : m_forms)
            if (form.sameKind(variable)) object = form.object;
        if (object == 0) {
            object = m_file.reserve();
            m_forms.push_back(
                CountForm{variable.style, variable.format, variable.width, variable.alignment, variable.clip, object});
        }
        m_content += "q 1 0 0 1 ";
        point(pt(variable.left), m_paper.height() - pt(variable.baseline), " cm /P");
        appendInteger(m_content, object);
        m_content += " Do Q\n";
    }

private:
    void point(double x, double y, const char* op) {
        appendNumber(m_content, x);
        m_content += ' ';
        appendNumber(m_content, y);
        m_content += op;
    }
    void beginText() {
        if (m_inText) return;
        m_content += "BT\n";
        m_inText = true;
        m_selected = {};
    }
    void endText() {
        if (!m_inText) return;
        m_content += "ET\n";
        m_inText = false;
    }
    void setFill(QRgb colour) {
        if (colour == m_fill) return;
        appendColour(m_content, colour, " rg ");
        m_fill = colour;
    }
    void setStroke(QRgb colour) {
        if (colour == m_stroke) return;
        appendColour(m_content, colour, " RG ");
        m_stroke = colour;
    }

    EmbeddedFont& fontFor(int face) {
        auto& font = m_fonts.at(std::size_t(face));
        if (!font) font = std::make_unique<EmbeddedFont>(m_facePaths[std::size_t(face)], face);
        return *font;
    }

    // The image as an XObject, written when first drawn; 0 for an empty image.
    int imageObject(int index) {
        const auto known = m_images.find(index);
        if (known != m_images.end()) return known->second;
        const QImage& source = m_document.image(index);
        if (source.isNull()) return 0;
        const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
        std::string pixels;
        pixels.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()) * 3);
        for (int y = 0; y < rgb.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), std::size_t(rgb.width()) * 3);
        std::string size = "/Width ";
        appendInteger(size, rgb.width());
        size += "/Height ";
        appendInteger(size, rgb.height());
        std::string dictionary = "/Type/XObject/Subtype/Image" + size + "/BitsPerComponent 8/ColorSpace/DeviceRGB";
        if (source.hasAlphaChannel()) {
            const QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
            std::string mask;
            for (int y = 0; y < alpha.height(); ++y)
                mask.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), std::size_t(alpha.width()));
            const int maskObject = m_file.reserve();
            m_file.writeStream(maskObject,
                               "/Type/XObject/Subtype/Image" + size + "/BitsPerComponent 8/ColorSpace/DeviceGray",
                               mask);
            dictionary += "/SMask ";
            appendReference(dictionary, maskObject);
        }
        const int object = m_file.reserve();
        m_file.writeStream(object, dictionary, pixels);
        m_images.emplace(index, object);
        return object;
    }

    void writeCountForm(const CountForm& form, int totalPages, std::string& xobjects) {
        const PageVariable kind{0, 0, form.width, std::uint16_t(form.style), std::uint16_t(form.format),
                                form.alignment, form.clip};
        const QString text = m_document.variableText(kind, totalPages);
        const TextStyle& style = m_document.style(form.style);
        EmbeddedFont& font = fontFor(style.face);
        const double textWidth = font.widthUnits(text) * style.pointSize / font.unitsPerEm();
        const double width = pt(form.width);
        double x = 0;
        if (form.alignment == Alignment::Right) x = width - textWidth;
        else if (form.alignment == Alignment::Center) x = (width - textWidth) / 2;
        std::string content = "BT ";
        appendColour(content, style.color, " rg ");
        FontSelection selected;
        appendNumber(content, x);
        content += " 0 Td ";
        font.appendShow(content, text, style.pointSize, selected);
        content += "ET";
        std::string dictionary = "/Type/XObject/Subtype/Form/BBox[";
        const double size = style.pointSize;
        if (form.clip) {
            appendNumber(dictionary, 0);
            dictionary += ' ';
            appendNumber(dictionary, -size);
            dictionary += ' ';
            appendNumber(dictionary, width);
            dictionary += ' ';
            appendNumber(dictionary, size * 2);
        } else {
            dictionary += "-1000 -1000 ";
            appendNumber(dictionary, width + 1000);
            dictionary += " 1000";
        }
        dictionary += "]/Resources ";
        appendReference(dictionary, m_resources);
        m_file.writeStream(form.object, dictionary, content);
        xobjects += "/P";
        appendInteger(xobjects, form.object);
        xobjects += ' ';
        appendReference(xobjects, form.object);
    }

    PdfFile m_file;
    const Document& m_document;
    QSizeF m_paper;
    int m_catalog = 0, m_pages = 0, m_info = 0, m_resources = 0;
    std::vector<int> m_pageObjects;
    std::vector<QString> m_facePaths;                    // by face index
    std::vector<std::unique_ptr<EmbeddedFont>> m_fonts;  // by face index
    std::map<int, int> m_images;                         // image index -> object
    std::vector<CountForm> m_forms;
    std::string m_content;
    QRgb m_fill = 0, m_stroke = 0;
    FontSelection m_selected;
    bool m_inText = false;
};

PdfWriter::PdfWriter(const QString& path, const Document& document, int compression)
    : m_state(std::make_unique<State>(path, document, compression)) {}

PdfWriter::~PdfWriter() = default;

void PdfWriter::addPage(const Page& page) { m_state->addPage(page); }

void PdfWriter::finish(int totalPages) { m_state->finish(totalPages); }

}  // namespace platform::report
