/*
 * Turns one planned band and a data row into texts, shapes and page variables placed relative to
 * the band's top, and copies slices of that content onto pages. layout fixes the height, then
 * sends each element to the add method for its kind; figures too wide for their box wait in
 * wideFigures_ until the others are placed. Each piece gets an Item with its vertical extent and
 * its index in the list of its type. copyTo walks those items and moves the pieces to page
 * positions. Laying out a row also updates the repeat memory in RunState, while measuring does
 * not.
 */
#include "platform/report/band_layout.h"

#include <algorithm>
#include <limits>

#include "platform/report/date_time_format.h"
#include "platform/report/text_fit.h"

namespace platform::report {

// The lists are emptied together because items hold indexes into the first three and text runs
// hold offsets into characters.
void BandContent::clear() {
    texts.clear();
    shapes.clear();
    variables.clear();
    items.clear();
    characters.clear();
    height = 0;
}

void BandContent::copyTo(Page& page, Micrometres from, Micrometres to, Micrometres dx, Micrometres dy) const {
    // Moves the slice's start to dy: with from 10000 and dy 50000 the shift is 40000, so a
    // baseline at 15000 lands at 55000.
    const Micrometres shift = dy - from;
    for (const Item& item : items) {
        // An item belongs whole to the slice that holds its top, even if its bottom passes `to`.
        // The half-open range keeps an item at the border of two adjoining slices from being
        // printed twice.
        if (item.top < from || item.top >= to) continue;
        switch (item.type) {
            case Item::Type::Text: {
                TextRun run = texts[item.index];
                // The run's offset counts into the band's characters, so it is replaced by the
                // place where its text starts in the page's. It must be read before the append.
                const auto offset = std::uint32_t(page.characters.size());
                page.characters.append(QStringView(characters).mid(run.offset, run.length));
                run.offset = offset;
                run.x += dx;
                run.baseline += shift;
                page.texts.push_back(run);
                break;
            }
            case Item::Type::Shape: {
                Shape shape = shapes[item.index];
                shape.x += dx;
                shape.y += shift;
                page.shapes.push_back(shape);
                break;
            }
            case Item::Type::Variable: {
                PageVariable variable = variables[item.index];
                variable.left += dx;
                variable.baseline += shift;
                page.variables.push_back(variable);
                break;
            }
        }
    }
}

// The height starts at the planned one, so a visible band can grow but not shrink. A stretching
// element at top 1000 with height 4000 and three lines of 5000 needs 1000 + 15000 = 16000.
Micrometres BandLayouter::measure(const PlannedBand& band, const Row& row) {
    if (!band.visible) return 0;
    if (!band.hasStretch || !band.grows) return band.height;
    Micrometres height = band.height;
    for (const PlannedElement& element : band.elements) {
        if (!element.stretch) continue;
        // Text is normalised and wrapped here exactly as in addMemo; a difference would make the
        // measured height disagree with the lines placed.
        const QString text = normalizeMemoText(memoText(element, row));
        FontFace& face = FontRegistry::instance().face(element.face);
        // Without a width, the limit is set too large for ordinary text to reach, so width causes
        // no wrapping.
        const double widthUnits = element.width > 0 ? element.width * face.unitsPerMicrometre(element.pointSize) : 1e12;
        const auto lines = Micrometres(wrapText(text, face, widthUnits).size());
        height = std::max(height, element.top + std::max(element.height, lines * element.lineHeight));
    }
    return height;
}

// A negative column means the memo has fixed text of its own instead of a value from the row.
QString BandLayouter::memoText(const PlannedElement& element, const Row& row) const {
    if (element.column < 0) return element.text;
    return element.format.apply(row[std::size_t(element.column)], symbols_);
}

// Sets `print` to false when a repeated value is to be left out. The slot of an element indexes
// state.repeats for a data field and state.sums for a sum. Calling this twice for one row would
// suppress a repeat-checked field the second time.
QString BandLayouter::elementText(const PlannedElement& element, const Row& row, RunState& state, bool& print) {
    print = true;
    switch (element.kind) {
        case Element::Kind::Label:
            return element.text;
        case Element::Kind::DataField: {
            const QVariant& value = row[std::size_t(element.column)];
            if (element.slot >= 0) {
                RunState::Repeat& repeat = state.repeats[std::size_t(element.slot)];
                // The values A, A, B print as A, nothing, B. The `printed` flag lets the first
                // value through even if it equals the initial `last`.
                if (repeat.printed && sameValue(repeat.last, value)) {
                    print = false;
                    return {};
                }
                repeat.printed = true;
                repeat.last = value;
            }
            return element.format.apply(value, symbols_);
        }
        case Element::Kind::Sum:
            return element.format.apply(state.sums[std::size_t(element.slot)].value(), symbols_);
        case Element::Kind::SystemVariable:
            // The three date and time variables read the same state.printDateTime; an element's
            // own format wins over the default pattern.
            switch (element.variable) {
                case SystemVariable::Variable::PrintDateTime:
                    return formatDateTime(
                        state.printDateTime,
                        element.format.isEmpty() ? QStringLiteral("dd/mm/yyyy hh:nn") : element.format.pattern(),
                        symbols_);
                case SystemVariable::Variable::PrintDate:
                    return formatDateTime(
                        state.printDateTime,
                        element.format.isEmpty() ? symbols_.shortDateFormat : element.format.pattern(), symbols_);
                case SystemVariable::Variable::PrintTime:
                    return formatDateTime(state.printDateTime,
                                          element.format.isEmpty() ? symbols_.longTimeFormat : element.format.pattern(),
                                          symbols_);
                case SystemVariable::Variable::PageNumber:
                    return element.format.apply(QVariant(qint64(state.pageNumber)), symbols_);
                case SystemVariable::Variable::PageCount:
                    return {};  // written at paint time
            }
            return {};
        default:
            return {};
    }
}

void BandLayouter::layout(const PlannedBand& band, const Row& row, RunState& state, BandContent& out,
                          std::optional<Micrometres> height) {
    out.clear();
    // The entries point to elements of the band laid out before, so they must not carry over into
    // this one.
    wideFigures_.clear();
    // A height passed by the caller is taken as it is and saves wrapping the memos just to measure
    // them.
    out.height = height ? *height : measure(band, row);
    for (const PlannedElement& element : band.elements) {
        switch (element.kind) {
            case Element::Kind::Line:
            case Element::Kind::FilledRect:
            case Element::Kind::Image:
                addShape(element, out);
                break;
            case Element::Kind::Memo:
                // In a band of fixed height a memo stops at the band's bottom.
                addMemo(element, memoText(element, row),
                        band.grows ? std::numeric_limits<Micrometres>::max() : band.height, out);
                break;
            case Element::Kind::SystemVariable:
                // The number of pages is not known as text here, so only its place and style are
                // recorded.
                if (element.variable == SystemVariable::Variable::PageCount) {
                    addVariable(element, out);
                    break;
                }
                [[fallthrough]];
            default: {
                bool print = true;
                const QString text = elementText(element, row, state, print);
                if (print) addText(element, text, out);
            }
        }
    }
    // Runs after the loop, when `out` already holds the band's other elements.
    if (!wideFigures_.empty()) addWideFigures(wideFigures_, band, plan_, out);
}

void BandLayouter::addText(const PlannedElement& element, const QString& rawText, BandContent& out) {
    if (rawText.isEmpty()) return;
    const QString text = normalizeLineText(rawText);
    FontFace& face = FontRegistry::instance().face(element.face);
    const double unitsPerMicrometre = face.unitsPerMicrometre(element.pointSize);
    const double textUnits = face.widthUnits(text);
    const Micrometres textWidth = face.toMicrometres(textUnits, element.pointSize);
    const bool fixedBox = !element.autoSize && element.width > 0;
    // With no width set, the box is as wide as the text and alignment moves nothing. An autosized
    // element with a width is still aligned within it, but is not clipped.
    const Micrometres boxWidth = fixedBox || element.width > 0 ? element.width : textWidth;
    Micrometres x = element.left;
    // With left 10000, box 30000 and text 12000, right alignment gives 28000 and centring 19000.
    // Text wider than the box starts left of it, which the clipping below takes into account.
    if (element.alignment == Alignment::Right) x = element.left + boxWidth - textWidth;
    else if (element.alignment == Alignment::Center) x = element.left + (boxWidth - textWidth) / 2;
    TextSpan span{0, text.size()};
    if (fixedBox && textWidth > boxWidth) {
        if (isFigureText(text)) {  // placed once the band's other elements are known
            wideFigures_.push_back({&element, text, textWidth});
            return;
        }
        // The start is measured from the box's left edge in font units, so it is negative for
        // right-aligned or centred text that overflows.
        const double startUnits = (x - element.left) * unitsPerMicrometre;
        const ClippedText clipped = clipToBox(text, face, startUnits, boxWidth * unitsPerMicrometre);
        if (clipped.span.length == 0) return;
        span = clipped.span;
        // Clipping can drop leading characters, so x moves to where the first kept one starts.
        x = element.left + face.toMicrometres(clipped.startUnits, element.pointSize);
    }
    const auto offset = std::uint32_t(out.characters.size());
    out.characters.append(QStringView(text).mid(span.start, span.length));
    // The item takes the current size of `texts` as its index, so it must be added before the run
    // itself. It records the line's top and bottom, whereas the run holds the baseline.
    out.items.push_back({BandContent::Item::Type::Text, std::uint32_t(out.texts.size()), element.top,
                         element.top + element.lineHeight});
    // The length is capped at 65535 because a longer one would wrap in 16 bits: 65536 would become
    // 0.
    out.texts.push_back(TextRun{x, element.top + element.ascent, offset,
                                std::uint16_t(std::min<qsizetype>(span.length, 0xffff)), std::uint16_t(element.style)});
}

void BandLayouter::addMemo(const PlannedElement& element, const QString& rawText, Micrometres bandBottom,
                           BandContent& out) {
    const QString text = normalizeMemoText(rawText);
    if (text.isEmpty()) return;
    FontFace& face = FontRegistry::instance().face(element.face);
    const double unitsPerMicrometre = face.unitsPerMicrometre(element.pointSize);
    const double widthUnits = element.width > 0 ? element.width * unitsPerMicrometre : 1e12;
    const std::vector<TextSpan> lines = wrapText(text, face, widthUnits);
    // A stretching memo is held back by the band alone; another also stops at its own bottom,
    // whichever comes first.
    const Micrometres bottomLimit = element.stretch ? bandBottom : std::min(bandBottom, element.top + element.height);
    Micrometres top = element.top;
    for (const TextSpan& line : lines) {
        // The first line is placed even if it is too tall. With top 0, lines of 5000 and a limit
        // of 12000, two lines fit and the third, ending at 15000, stops the loop.
        if (top + element.lineHeight > bottomLimit && top > element.top) break;
        // An empty line adds no run but still takes up its height.
        if (line.length > 0) {
            const QStringView lineText = QStringView(text).mid(line.start, line.length);
            const Micrometres lineWidth = face.toMicrometres(face.widthUnits(lineText), element.pointSize);
            Micrometres x = element.left;
            if (element.alignment == Alignment::Right) x = element.left + element.width - lineWidth;
            else if (element.alignment == Alignment::Center) x = element.left + (element.width - lineWidth) / 2;
            const auto offset = std::uint32_t(out.characters.size());
            out.characters.append(lineText);
            out.items.push_back(
                {BandContent::Item::Type::Text, std::uint32_t(out.texts.size()), top, top + element.lineHeight});
            out.texts.push_back(TextRun{x, top + element.ascent, offset,
                                        std::uint16_t(std::min<qsizetype>(line.length, 0xffff)),
                                        std::uint16_t(element.style)});
        }
        top += element.lineHeight;
    }
}

void BandLayouter::addShape(const PlannedElement& element, BandContent& out) {
    Shape shape{Shape::Kind::Rect, element.left, element.top, element.width, element.height, element.color, -1};
    if (element.kind == Element::Kind::Line) {
        shape.kind = Shape::Kind::Line;
    } else if (element.kind == Element::Kind::Image) {
        if (element.image < 0 || element.width <= 0 || element.height <= 0) return;
        shape.kind = Shape::Kind::Image;
        shape.image = element.image;
        // The smaller scale fits the whole image into the box: 100 by 100 in 40000 by 20000 gives
        // min(400, 200) = 200, so 20000 by 20000, and centring moves it right by 10000. The test
        // for an empty size avoids dividing by zero.
        if (element.keepAspectRatio && !element.imageSize.isEmpty()) {
            const double scale = std::min(double(element.width) / element.imageSize.width(),
                                          double(element.height) / element.imageSize.height());
            shape.width = Micrometres(element.imageSize.width() * scale);
            shape.height = Micrometres(element.imageSize.height() * scale);
            if (element.center) {
                shape.x += (element.width - shape.width) / 2;
                shape.y += (element.height - shape.height) / 2;
            }
        }
    }
    // Applies to lines too, so a line needs both a width and a height to be drawn.
    if (shape.width <= 0 || shape.height <= 0) return;
    // Uses the shape's final position, so a centred image is assigned to a page slice by its moved
    // top.
    out.items.push_back(
        {BandContent::Item::Type::Shape, std::uint32_t(out.shapes.size()), shape.y, shape.y + shape.height});
    out.shapes.push_back(shape);
}

// An autosized variable gets width 0, and the last flag is true just for a fixed box with a
// positive width. No characters are stored.
void BandLayouter::addVariable(const PlannedElement& element, BandContent& out) {
    out.items.push_back({BandContent::Item::Type::Variable, std::uint32_t(out.variables.size()), element.top,
                         element.top + element.lineHeight});
    out.variables.push_back(PageVariable{
        element.left, element.top + element.ascent, element.autoSize ? 0 : element.width, std::uint16_t(element.style),
        std::uint16_t(element.formatIndex), element.alignment, !element.autoSize && element.width > 0});
}

}  // namespace platform::report
