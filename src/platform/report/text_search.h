#pragma once
#include <QRectF>
#include <QString>
#include <vector>

#include "platform/report/document.h"

namespace platform::report {

// A place where a searched text occurs: characters [offset, offset + length)
// of text run `run` on page `page` (from 0).
struct TextMatch {
    int page = 0;
    int run = 0;
    int offset = 0;
    int length = 0;
    bool operator==(const TextMatch&) const = default;
};

// Every place the text occurs in the pages laid out so far, page by page in
// drawing order, letter case ignored. The display lists are searched, not
// painted pages, so a report of thousands of pages is searched in a moment.
// A match lies within one printed text (a field, a label); blanks at the ends
// of the searched text count.
std::vector<TextMatch> findText(const Document& document, const QString& text, int fromPage = 0);

// Where a match prints on its page, in millimetres from the top-left corner
// of the page, from the line's top to its bottom.
QRectF matchBox(const Document& document, const TextMatch& match);

}  // namespace platform::report
