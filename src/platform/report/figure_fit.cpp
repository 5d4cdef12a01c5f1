/*
 * Places figures too wide for their boxes once the rest of the band is laid out. occupied() turns
 * the band's content into extents, addWideFigures() narrows each figure's free room against them,
 * and placeFigure() decides position and scale from that room. The results are appended to the
 * same BandContent as ordinary text runs. Figures are placed in list order, and each one's final
 * extent then bounds those after it.
 */
#include "platform/report/figure_fit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/report/band_layout.h"
#include "platform/report/font_face.h"

namespace platform::report {

// Any other character, such as a letter or currency sign, rejects the text at once. Requiring a
// digit keeps an empty text or a lone "-" from counting: "-1.234,50" passes, "R$ 10" does not.
bool isFigureText(QStringView text) {
    bool digit = false;
    for (const QChar c : text) {
        if (c.isDigit()) {
            digit = true;
            continue;
        }
        if (c.isSpace()) continue;
        switch (c.unicode()) {
            case '+':
            case '-':
            case '.':
            case ',':
            case '/':
            case ':':
            case '%':
            case '(':
            case ')':
            case 0x2019:  // right single quotation mark, a thousands separator in some locales
                continue;
            default:
                return false;
        }
    }
    return digit;
}

// Right-aligned example: a box from 50000 to 70000 with freeLeft 40000 has room for 30000. A text
// of 25000 keeps scale 1 and starts at 45000; one of 40000 gets scale 0.75, width 30000, and
// starts at 40000.
FigurePlacement placeFigure(Micrometres textWidth, Micrometres boxLeft, Micrometres boxWidth, Alignment alignment,
                            Micrometres freeLeft, Micrometres freeRight) {
    const Micrometres boxRight = boxLeft + boxWidth;
    Micrometres room = 0;
    switch (alignment) {
        case Alignment::Right:
            room = boxRight - freeLeft;
            break;
        case Alignment::Left:
            room = freeRight - boxLeft;
            break;
        case Alignment::Center: {
            const Micrometres centre = boxLeft + boxWidth / 2;
            // Growth is equal on both sides, so the nearer obstacle sets the room: with the centre
            // at 20000 and free space from 5000 to 30000, it is 2 * 10000 = 20000.
            room = 2 * std::min(centre - freeLeft, freeRight - centre);
            break;
        }
    }
    // Never narrower than the box itself, even where a neighbour reaches into it.
    room = std::max(room, boxWidth);
    FigurePlacement placement;
    Micrometres width = textWidth;
    if (textWidth > room) {
        placement.scale = double(room) / double(textWidth);
        width = Micrometres(std::floor(textWidth * placement.scale));
    }
    switch (alignment) {
        case Alignment::Right:
            placement.left = boxRight - width;
            break;
        case Alignment::Left:
            placement.left = boxLeft;
            break;
        case Alignment::Center:
            placement.left = boxLeft + (boxWidth - width) / 2;
            break;
    }
    return placement;
}

namespace {

struct Extent {
    Micrometres left, right, top, bottom;
    // Touching edges do not overlap: an extent ending at 500 leaves a line that starts at 500
    // free.
    bool overlapsLines(Micrometres from, Micrometres to) const { return top < to && from < bottom; }
};

struct Sizing {
    int face;
    double pointSize;
};

// What the band already holds, as boxes: texts as wide as they print, lines
// and images; a filled rectangle is a background and takes no room.
std::vector<Extent> occupied(const PlannedBand& band, const BandContent& content) {
    // Text runs carry just a style index, so the plan's elements supply the face and size needed
    // to measure them. A run whose style no element has cannot be measured and takes no room.
    std::map<int, Sizing> styles;
    for (const PlannedElement& element : band.elements)
        if (element.style >= 0) styles.emplace(element.style, Sizing{element.face, element.pointSize});
    FontRegistry& fonts = FontRegistry::instance();
    std::vector<Extent> out;
    for (const BandContent::Item& item : content.items) {
        switch (item.type) {
            case BandContent::Item::Type::Text: {
                const TextRun& run = content.texts[item.index];
                const auto sizing = styles.find(run.style);
                if (sizing == styles.end()) break;
                FontFace& face = fonts.face(sizing->second.face);
                const QStringView text = QStringView(content.characters).mid(run.offset, run.length);
                const Micrometres width = face.toMicrometres(face.widthUnits(text), sizing->second.pointSize);
                out.push_back({run.x, run.x + width, item.top, item.bottom});
                break;
            }
            case BandContent::Item::Type::Shape: {
                const Shape& shape = content.shapes[item.index];
                if (shape.kind != Shape::Kind::Rect)
                    out.push_back({shape.x, shape.x + shape.width, shape.y, shape.y + shape.height});
                break;
            }
            case BandContent::Item::Type::Variable: {
                const PageVariable& variable = content.variables[item.index];
                const auto sizing = styles.find(variable.style);
                Micrometres width = variable.width;
                // If the style is unknown too, the width stays at zero or below, and
                // addWideFigures skips the extent as empty.
                if (width <= 0 && sizing != styles.end()) {  // sized to a page count of a few digits
                    FontFace& face = fonts.face(sizing->second.face);
                    width = face.toMicrometres(4 * face.advance(U'0'), sizing->second.pointSize);
                }
                out.push_back({variable.left, variable.left + width, item.top, item.bottom});
                break;
            }
        }
    }
    return out;
}

}  // namespace

// Must run after the band's other items are in `out`, because their extents are taken once at the
// start. The figures' extents follow them in `taken`, so figure f is at firstFigure + f.
void addWideFigures(const std::vector<WideFigure>& figures, const PlannedBand& band, const ReportPlan& plan,
                    BandContent& out) {
    std::vector<Extent> taken = occupied(band, out);
    // Until placed, each figure holds its own box.
    const std::size_t firstFigure = taken.size();
    for (const WideFigure& figure : figures) {
        const PlannedElement& e = *figure.element;
        taken.push_back({e.left, e.left + e.width, e.top, e.top + e.lineHeight});
    }
    FontRegistry& fonts = FontRegistry::instance();
    for (std::size_t f = 0; f < figures.size(); ++f) {
        const PlannedElement& e = *figures[f].element;
        FontFace& face = fonts.face(e.face);
        // One space in the figure's own font stays clear between it and a neighbour.
        const Micrometres gap = face.toMicrometres(face.advance(U' '), e.pointSize);
        const Micrometres top = e.top, bottom = e.top + e.lineHeight;
        const Micrometres boxRight = e.left + e.width;
        Micrometres freeLeft = 0, freeRight = plan.printableWidth;
        for (std::size_t i = 0; i < taken.size(); ++i) {
            const Extent& other = taken[i];
            // Skips the figure's own entry, anything on another line and empty extents. The
            // comparison below uses left + right, twice the middle, to avoid halving: for a box
            // from 50000 to 70000 (sum 120000), a neighbour from 20000 to 40000 (sum 60000) bounds
            // the left. Equal middles bound the right.
            if (i == firstFigure + f || !other.overlapsLines(top, bottom) || other.right <= other.left) continue;
            // A neighbour bounds the side its middle lies on.
            if (other.left + other.right < e.left + boxRight) freeLeft = std::max(freeLeft, other.right + gap);
            else freeRight = std::min(freeRight, other.left - gap);
        }
        const FigurePlacement placement =
            placeFigure(figures[f].width, e.left, e.width, e.alignment, freeLeft, freeRight);
        int style = e.style;
        Micrometres width = figures[f].width;
        // The size is rounded down so that the text still fits: 10 points at scale 0.777 becomes
        // 7.7. The smaller style needs the document's style table; without a document the figure
        // keeps its size.
        if (placement.scale < 1 && plan.document != nullptr) {
            // A tenth of a point at a time, so a report gets few sizes.
            const double points = std::floor(e.pointSize * placement.scale * 10) / 10;
            TextStyle smaller = plan.document->style(e.style);
            smaller.pointSize = float(points);
            style = plan.document->styleIndex(smaller);
            width = face.toMicrometres(face.widthUnits(figures[f].text), points);
        }
        // The rounded size can make the text narrower than placeFigure assumed, so right-aligned
        // and centred figures are anchored again with the measured width.
        Micrometres x = placement.left;
        if (e.alignment == Alignment::Right) x = boxRight - width;
        else if (e.alignment == Alignment::Center) x = e.left + (e.width - width) / 2;
        // Replaces the figure's provisional box, so the next figures avoid where it really prints.
        taken[firstFigure + f] = {x, x + width, top, bottom};

        // The offset and the text index below are both read before their container grows, so they
        // point at the entry about to be added.
        const auto offset = std::uint32_t(out.characters.size());
        out.characters.append(figures[f].text);
        out.items.push_back({BandContent::Item::Type::Text, std::uint32_t(out.texts.size()), top, bottom});
        // The baseline uses the element's full-size ascent, so a reduced figure stays level with
        // its neighbours. The length is capped at 65535, the largest a run's 16-bit field holds.
        out.texts.push_back(TextRun{x, e.top + e.ascent, offset,
                                    std::uint16_t(std::min<qsizetype>(figures[f].text.size(), 0xffff)),
                                    std::uint16_t(style)});
    }
}

}  // namespace platform::report
