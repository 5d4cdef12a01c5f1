/*
 * Holds a report's pages together with the style, image and format tables that page items refer to
 * by index. Generation asks for an index, stores it in a page's items, then hands the page over
 * through appendPage. Tables only grow, so an index written into an earlier page keeps its
 * meaning. A released page leaves an empty slot, which keeps the page count and later page numbers
 * unchanged.
 */
#include "platform/report/document.h"

#include <stdexcept>

namespace platform::report {

void Page::compact() {
    texts.shrink_to_fit();
    shapes.shrink_to_fit();
    variables.shrink_to_fit();
    characters.squeeze();
}

// The format table starts with one default entry, the slot 0 that formatIndex returns for an empty
// pattern.
Document::Document(const PageSetup& setup, QString documentName, FormatSymbols symbols)
        : documentName_(std::move(documentName)),
          pageWidthMm_(setup.pageWidthMm()),
          pageHeightMm_(setup.pageHeightMm()),
          paperWidthMm_(setup.paperWidthMm),
          paperHeightMm_(setup.paperHeightMm),
          orientation_(setup.orientation),
          symbols_(std::move(symbols)),
          formats_(1) {}

const Page& Document::page(int index) const {
    // Indexes count from zero but messages from one: index 3 in a three-page report is reported as
    // page 4.
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("Página " + std::to_string(index + 1) + " não existe (o relatório tem " +
                                std::to_string(pageCount()) + ").");
    const auto& held = pages_[std::size_t(index)];
    if (!held)
        throw std::logic_error("A página " + std::to_string(index + 1) + " já foi gravada e não está mais na memória.");
    return *held;
}

QString Document::pageText(int index) const {
    const Page& p = page(index);
    QString text;
    for (const TextRun& run : p.texts) {
        text += p.text(run);
        text += QLatin1Char('\n');
    }
    for (const PageVariable& variable : p.variables) {
        text += variableText(variable);
        text += QLatin1Char('\n');
    }
    return text;
}

int Document::styleIndex(const TextStyle& style) {
    for (std::size_t i = 0; i < styles_.size(); ++i)
        if (styles_[i] == style) return int(i);
    styles_.push_back(style);
    return int(styles_.size()) - 1;
}

int Document::imageIndex(const QImage& image) {
    // The cache key identifies shared pixel data, so copies of one QImage share an entry, while
    // the same picture loaded twice takes two.
    for (std::size_t i = 0; i < images_.size(); ++i)
        if (images_[i].cacheKey() == image.cacheKey()) return int(i);
    images_.push_back(image);
    return int(images_.size()) - 1;
}

int Document::formatIndex(const QString& pattern) {
    if (pattern.isEmpty()) return 0;
    for (std::size_t i = 1; i < formats_.size(); ++i)
        if (formats_[i].pattern() == pattern) return int(i);
    formats_.emplace_back(pattern);
    return int(formats_.size()) - 1;
}

void Document::appendPage(std::unique_ptr<Page> page) {
    page->compact();
    pages_.push_back(std::move(page));
}

void Document::releasePage(int index) {
    // Also throws when the page was released before, so a page can be released once.
    page(index);  // checks the index
    pages_[std::size_t(index)].reset();
}

QString Document::variableText(const PageVariable& variable) const {
    if (!complete_) return {};
    return variableText(variable, pageCount());
}

QString Document::variableText(const PageVariable& variable, int totalPages) const {
    return formats_.at(variable.format).apply(QVariant(qint64(totalPages)), symbols_);
}

}  // namespace platform::report
