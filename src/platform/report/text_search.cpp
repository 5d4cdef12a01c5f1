/*
 * Finds text in a document's laid-out pages and works out where each match prints. findText()
 * records page, run and character offsets, and matchBox() measures the run again with its own font
 * to turn them into a rectangle. A match therefore has to be used with the document it came from.
 */
#include "platform/report/text_search.h"

#include "platform/report/font_face.h"

namespace platform::report {

std::vector<TextMatch> findText(const Document& document, const QString& text, int fromPage) {
    std::vector<TextMatch> matches;
    // An empty search would match without moving forward, and the inner loop would never end.
    if (text.isEmpty()) return matches;
    for (int index = std::max(fromPage, 0); index < document.pageCount(); ++index) {
        const Page& page = document.page(index);
        for (std::size_t run = 0; run < page.texts.size(); ++run) {
            const QStringView printed = page.text(page.texts[run]);
            // The search resumes after the whole match, so matches do not overlap: "aa" is found
            // in "aaaa" at 0 and 2, not at 1.
            for (qsizetype at = printed.indexOf(text, 0, Qt::CaseInsensitive); at >= 0;
                 at = printed.indexOf(text, at + text.size(), Qt::CaseInsensitive))
                matches.push_back({index, int(run), int(at), int(text.size())});
        }
    }
    return matches;
}

QRectF matchBox(const Document& document, const TextMatch& match) {
    const Page& page = document.page(match.page);
    const TextRun& run = page.texts.at(std::size_t(match.run));
    const TextStyle& style = document.style(run.style);
    FontFace& face = FontRegistry::instance().face(style.face);
    const QStringView printed = page.text(run);
    const auto mm = [](double micrometres) { return micrometres / 1000.0; };
    const double before = face.toMicrometres(face.widthUnits(printed.left(match.offset)), style.pointSize);
    const double width = face.toMicrometres(face.widthUnits(printed.mid(match.offset, match.length)), style.pointSize);
    // Vertical positions grow downwards, so the top of the box is the baseline minus the ascent.
    const double ascent = face.toMicrometres(face.ascentUnits(), style.pointSize);
    const double descent = face.toMicrometres(face.descentUnits(), style.pointSize);
    return QRectF(mm(run.x + before), mm(run.baseline - ascent), mm(width), mm(ascent + descent));
}

}  // namespace platform::report
