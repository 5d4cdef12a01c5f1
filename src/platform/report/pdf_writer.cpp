/*
 * Builds the PDF from the page walk: walkPage() calls back into State, whose drawing methods
 * append operators to one content string, and addPage() writes that string as a stream when the
 * walk ends. The catalog, page tree, information and resource objects get their numbers first, so
 * that pages can refer to them, and finish() writes their bodies. Fonts, images and page-count
 * forms gather across pages and enter one resource dictionary shared by pages and forms. So pages
 * are added in their final order, and finish() comes once, after the last.
 */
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
    // Fuzzy matching has a tolerance of its own, so the difference is measured again here. A paper
    // of 210.079 x 297.127 mm is 0.079 and 0.127 mm away from A4 and becomes 595 x 842 points.
    if (id != QPageSize::Custom) {
        const QSizeF standard = QPageSize::size(id, QPageSize::Millimeter);
        if (std::abs(standard.width() - paper.width()) < 0.5 && std::abs(standard.height() - paper.height()) < 0.5)
            points = QSizeF(QPageSize::sizePoints(id));
    }
    // The match is made on the unrotated paper; swapping last turns the exact and the standard
    // size alike.
    if (document.orientation() == Orientation::Landscape) points.transpose();
    return points;
}

// Scales each component from 0-255 to 0-1, so 255, 128, 0 gives "1 0.502 0"; alpha is not written.
// `op` must bring its own leading space.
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
    // Hex digits need no escaping, and a character beyond 16 bits is already two surrogates in a
    // QString, as UTF-16BE wants it. "é" gives <FEFF00E9>.
    std::string out = "<FEFF";
    for (QChar c : text) appendHex16(out, c.unicode());
    return out + '>';
}

// A date as PDF writes it: D:YYYYMMDDHHmmSS with the offset from UTC.
std::string dateString(const QDateTime& when) {
    // In minutes. The sign is written apart and the digits come from the absolute value: -12600
    // seconds is -210 minutes and gives -03'30'.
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
    // Names and strings delimit themselves in PDF, so keys and values follow each other without
    // spaces.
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

}  // namespace

// Owns the file being written and what the pages share. fill_, stroke_, selected_ and inText_
// mirror what the current content stream has set, so they must change together with the operators
// in content_.
class PdfWriter::State : public PageDevice {
public:
    // The page-count values of one kind (style, format, box) share one form.
    struct CountForm {
        int style;
        int format;
        Micrometres width;
        Alignment alignment;
        bool clip;
        // Reserved at the first use and written by finish(); it also forms the resource name,
        // /P<object>.
        int object;
        // The position is not compared, because each use places the shared form with its own
        // matrix.
        bool sameKind(const PageVariable& v) const {
            return style == v.style && format == v.format && width == v.width && alignment == v.alignment &&
                   clip == v.clip;
        }
    };

    State(const QString& path, const Document& document, int compression)
            : file_(path, compression), document_(document), paper_(paperPoints(document)) {
        catalog_ = file_.reserve();
        pages_ = file_.reserve();
        info_ = file_.reserve();
        resources_ = file_.reserve();
        // The font files, taken now: pages may be written on another thread.
        for (int i = 0; i < document.styleCount(); ++i) {
            // The list is indexed by face, so it grows to the highest face a style uses; the slots
            // of unused faces below it stay empty.
            const auto face = std::size_t(document.style(i).face);
            if (face >= facePaths_.size()) facePaths_.resize(face + 1);
            facePaths_[face] = FontRegistry::instance().face(int(face)).filePath();
        }
        // These slots start null. fontFor() fills one when a run or a count form first needs it,
        // so a face that draws nothing adds nothing to the file.
        fonts_.resize(facePaths_.size());
    }

    void addPage(const Page& page) {
        content_.clear();
        // Each content stream starts from the default graphics state. With the last page's values
        // kept, setFill() could drop an operator this page needs.
        fill_ = stroke_ = 0xfffffffe;  // no colour set yet
        selected_ = {};
        inText_ = false;
        walkPage(page, *this);
        // The walk may end on a text, which leaves its BT open.
        endText();
        const int contents = file_.reserve();
        file_.writeStream(contents, {}, content_);
        const int object = file_.reserve();
        std::string out = "<</Type/Page/Parent ";
        appendReference(out, pages_);
        out += "/MediaBox[0 0 ";
        appendNumber(out, paper_.width());
        out += ' ';
        appendNumber(out, paper_.height());
        out += "]/Resources ";
        appendReference(out, resources_);
        out += "/Contents ";
        appendReference(out, contents);
        out += ">>";
        file_.writeObject(object, out);
        // The order of this list becomes the order of /Kids, and so of the pages.
        pageObjects_.push_back(object);
    }

    void finish(int totalPages) {
        std::string xobjects;
        // The forms come before the fonts: writing one shows text, which can create a font or add
        // characters to it, and the subsets written below must contain them.
        for (const CountForm& form : forms_) writeCountForm(form, totalPages, xobjects);
        // Content streams name an image by its index in the document; the resource entry ties that
        // name to the object number.
        for (const auto& [index, object] : images_) {
            xobjects += "/Im";
            appendInteger(xobjects, index);
            xobjects += ' ';
            appendReference(xobjects, object);
        }
        std::string fonts;
        for (const auto& font : fonts_)
            if (font) font->writeObjects(file_, fonts);

        std::string out = "<</Font<<" + fonts + ">>/XObject<<" + xobjects + ">>/ProcSet[/PDF/Text/ImageC]>>";
        file_.writeObject(resources_, out);

        // The tree is a single level with every page a direct child, so /Count equals the number
        // of entries in /Kids.
        out = "<</Type/Pages/Count ";
        appendInteger(out, std::int64_t(pageObjects_.size()));
        out += "/Kids[";
        for (int object : pageObjects_) {
            appendReference(out, object);
            out += ' ';
        }
        out += "]>>";
        file_.writeObject(pages_, out);

        out = "<</Type/Catalog/Pages ";
        appendReference(out, pages_);
        out += ">>";
        file_.writeObject(catalog_, out);

        file_.writeObject(info_, infoDictionary(document_));
        file_.finish(catalog_, info_);
    }

    // --- the page walk ------------------------------------------------------
    void text(const TextRun& run, QStringView characters) override {
        // Consecutive runs share one BT...ET block. Tm sets an absolute position, so no run
        // depends on the one before. PDF measures y upwards from the bottom edge: a baseline 72
        // points below the top of an 842-point page is written as 770.
        beginText();
        const TextStyle& style = document_.style(run.style);
        setFill(style.color);
        content_ += "1 0 0 1 ";
        appendNumber(content_, pt(run.x));
        content_ += ' ';
        appendNumber(content_, paper_.height() - pt(run.baseline));
        content_ += " Tm ";
        fontFor(style.face).appendShow(content_, characters, style.pointSize, selected_);
        content_ += '\n';
    }

    void line(const Shape& shape) override {
        // Path operators are not allowed inside a text object.
        endText();
        // The longer side gives the direction and the shorter one the weight. A stroke is centred
        // on its path, so the path is moved inwards by half the weight: a shape 2 points high
        // whose top is 50 points down an 842-point page is drawn at y = 791 and covers 790 to 792.
        const bool horizontal = shape.width >= shape.height;
        const double weight = pt(horizontal ? shape.height : shape.width);
        setStroke(shape.color);
        appendNumber(content_, weight);
        content_ += " w ";
        if (horizontal) {
            const double y = paper_.height() - pt(shape.y) - weight / 2;
            point(pt(shape.x), y, " m ");
            point(pt(shape.x + shape.width), y, " l S\n");
        } else {
            const double x = pt(shape.x) + weight / 2;
            point(x, paper_.height() - pt(shape.y), " m ");
            point(x, paper_.height() - pt(shape.y + shape.height), " l S\n");
        }
    }

    void rectangle(const Shape& shape) override {
        endText();
        setFill(shape.color);
        // "re" takes the lower-left corner, hence the shape's bottom edge.
        point(pt(shape.x), paper_.height() - pt(shape.y + shape.height), " ");
        point(pt(shape.width), pt(shape.height), " re f\n");
    }

    void image(const Shape& shape) override {
        endText();
        const int object = imageObject(shape.image);
        if (object == 0) return;
        // An image fills the unit square, so the matrix scales it to its size and moves it to its
        // lower-left corner. q and Q keep that matrix from what is drawn next.
        content_ += "q ";
        appendNumber(content_, pt(shape.width));
        content_ += " 0 0 ";
        appendNumber(content_, pt(shape.height));
        content_ += ' ';
        point(pt(shape.x), paper_.height() - pt(shape.y + shape.height), " cm /Im");
        appendInteger(content_, shape.image);
        content_ += " Do Q\n";
    }

    void variable(const PageVariable& variable) override {
        endText();
        int object = 0;
        // Pages with the same kind of field refer to one form, whose text is filled in when the
        // total is known.
        for (const CountForm& form : forms_)
            if (form.sameKind(variable)) object = form.object;
        if (object == 0) {
            object = file_.reserve();
            forms_.push_back(
                CountForm{variable.style, variable.format, variable.width, variable.alignment, variable.clip, object});
        }
        // The form's origin is the left end of the baseline. A form's own colour and font end with
        // it, so fill_ still holds afterwards.
        content_ += "q 1 0 0 1 ";
        point(pt(variable.left), paper_.height() - pt(variable.baseline), " cm /P");
        appendInteger(content_, object);
        content_ += " Do Q\n";
    }

private:
    // Writes a pair of numbers and its suffix; rectangle() passes a size through it as well.
    void point(double x, double y, const char* op) {
        appendNumber(content_, x);
        content_ += ' ';
        appendNumber(content_, y);
        content_ += op;
    }
    void beginText() {
        if (inText_) return;
        content_ += "BT\n";
        inText_ = true;
        // The empty selection matches no font, so the first run of each block selects its own.
        selected_ = {};
    }
    void endText() {
        if (!inText_) return;
        content_ += "ET\n";
        inText_ = false;
    }
    void setFill(QRgb colour) {
        if (colour == fill_) return;
        appendColour(content_, colour, " rg ");
        fill_ = colour;
    }
    void setStroke(QRgb colour) {
        if (colour == stroke_) return;
        appendColour(content_, colour, " RG ");
        stroke_ = colour;
    }

    EmbeddedFont& fontFor(int face) {
        // at() throws std::out_of_range for a face above those the styles used when the writer was
        // made.
        auto& font = fonts_.at(std::size_t(face));
        if (!font) font = std::make_unique<EmbeddedFont>(facePaths_[std::size_t(face)], face);
        return *font;
    }

    // The image as an XObject, written when first drawn; 0 for an empty image.
    int imageObject(int index) {
        // Looked up by image index, so a logo drawn on every page is written once.
        const auto known = images_.find(index);
        if (known != images_.end()) return known->second;
        const QImage& source = document_.image(index);
        if (source.isNull()) return 0;
        const QImage rgb = source.convertToFormat(QImage::Format_RGB888);
        std::string pixels;
        pixels.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()) * 3);
        // Copied row by row because QImage pads scan lines to four bytes: a row of 5 pixels has 15
        // bytes of data in 16.
        for (int y = 0; y < rgb.height(); ++y)
            pixels.append(reinterpret_cast<const char*>(rgb.constScanLine(y)), std::size_t(rgb.width()) * 3);
        std::string size = "/Width ";
        appendInteger(size, rgb.width());
        size += "/Height ";
        appendInteger(size, rgb.height());
        std::string dictionary = "/Type/XObject/Subtype/Image" + size + "/BitsPerComponent 8/ColorSpace/DeviceRGB";
        // The RGB copy has no alpha, so transparency goes into a grey image of the same size,
        // written first so that the dictionary can name it.
        if (source.hasAlphaChannel()) {
            const QImage alpha = source.convertToFormat(QImage::Format_Alpha8);
            std::string mask;
            for (int y = 0; y < alpha.height(); ++y)
                mask.append(reinterpret_cast<const char*>(alpha.constScanLine(y)), std::size_t(alpha.width()));
            const int maskObject = file_.reserve();
            file_.writeStream(maskObject,
                              "/Type/XObject/Subtype/Image" + size + "/BitsPerComponent 8/ColorSpace/DeviceGray", mask);
            dictionary += "/SMask ";
            appendReference(dictionary, maskObject);
        }
        const int object = file_.reserve();
        // Can be written in the middle of a page, because the page's own operators are still held
        // in content_.
        file_.writeStream(object, dictionary, pixels);
        images_.emplace(index, object);
        return object;
    }

    void writeCountForm(const CountForm& form, int totalPages, std::string& xobjects) {
        // Rebuilt from the kind alone; the position stays zero, as the pages place the form.
        const PageVariable kind{
            0, 0, form.width, std::uint16_t(form.style), std::uint16_t(form.format), form.alignment, form.clip};
        const QString text = document_.variableText(kind, totalPages);
        const TextStyle& style = document_.style(form.style);
        EmbeddedFont& font = fontFor(style.face);
        // From font units to points: 3072 units at 10 points with 2048 units per em make 15
        // points.
        const double textWidth = font.widthUnits(text) * style.pointSize / font.unitsPerEm();
        const double width = pt(form.width);
        // In a field 40 points wide, a text of 15 starts at 25 when right-aligned and at 12.5 when
        // centred. A wider text gives a negative x and runs out to the left.
        double x = 0;
        if (form.alignment == Alignment::Right) x = width - textWidth;
        else if (form.alignment == Alignment::Center) x = (width - textWidth) / 2;
        std::string content = "BT ";
        appendColour(content, style.color, " rg ");
        // A form is a content stream of its own and inherits no selection from selected_.
        FontSelection selected;
        appendNumber(content, x);
        content += " 0 Td ";
        font.appendShow(content, text, style.pointSize, selected);
        content += "ET";
        std::string dictionary = "/Type/XObject/Subtype/Form/BBox[";
        const double size = style.pointSize;
        // Viewers cut a form at its BBox. A clipped field keeps its width, one font size below the
        // baseline and two above; otherwise the box reaches 1000 points beyond the field.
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
        appendReference(dictionary, resources_);
        file_.writeStream(form.object, dictionary, content);
        xobjects += "/P";
        appendInteger(xobjects, form.object);
        xobjects += ' ';
        appendReference(xobjects, form.object);
    }

    PdfFile file_;
    // Not owned, and read until finish() returns, so it must outlive the writer.
    const Document& document_;
    QSizeF paper_;
    int catalog_ = 0, pages_ = 0, info_ = 0, resources_ = 0;
    std::vector<int> pageObjects_;
    std::vector<QString> facePaths_;                    // by face index
    std::vector<std::unique_ptr<EmbeddedFont>> fonts_;  // by face index
    std::map<int, int> images_;                         // image index -> object
    std::vector<CountForm> forms_;
    std::string content_;
    QRgb fill_ = 0, stroke_ = 0;
    FontSelection selected_;
    bool inText_ = false;
};

PdfWriter::PdfWriter(const QString& path, const Document& document, int compression)
        : state_(std::make_unique<State>(path, document, compression)) {}

// Defined here because unique_ptr needs the complete State to delete it.
PdfWriter::~PdfWriter() = default;

void PdfWriter::addPage(const Page& page) { state_->addPage(page); }

void PdfWriter::finish(int totalPages) { state_->finish(totalPages); }

}  // namespace platform::report
