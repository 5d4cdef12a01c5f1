#include "platform/report/document.h"

#include <stdexcept>

namespace platform::report {

void Page::compact() {
    texts.shrink_to_fit();
    shapes.shrink_to_fit();
    variables.shrink_to_fit();
    characters.squeeze();
}

Document::Document(const PageSetup& setup, QString documentName, FormatSymbols symbols)
    : m_documentName(std::move(documentName)),
      m_pageWidthMm(setup.pageWidthMm()),
      m_pageHeightMm(setup.pageHeightMm()),
      m_paperWidthMm(setup.paperWidthMm),
      m_paperHeightMm(setup.paperHeightMm),
      m_orientation(setup.orientation),
      m_symbols(std::move(symbols)),
      m_formats(1) {}

const Page& Document::page(int index) const {
    if (index < 0 || index >= pageCount())
        throw std::out_of_range("Página " + std::to_string(index + 1) + " não existe (o relatório tem " +
                                std::to_string(pageCount()) + ").");
    const auto& held = m_pages[std::size_t(index)];
    if (!held)
        throw std::logic_error("A página " + std::to_string(index + 1) +
                               " já foi gravada e não está mais na memória.");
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
    for (std::size_t i = 0; i < m_styles.size(); ++i)
        if (m_styles[i] == style) return int(i);
    m_styles.push_back(style);
    return int(m_styles.size()) - 1;
}

int Document::imageIndex(const QImage& image) {
    for (std::size_t i = 0; i < m_images.size(); ++i)
        if (m_images[i].cacheKey() == image.cacheKey()) return int(i);
    m_images.push_back(image);
    return int(m_images.size()) - 1;
}

int Document::formatIndex(const QString& pattern) {
    if (pattern.isEmpty()) return 0;
    for (std::size_t i = 1; i < m_formats.size(); ++i)
        if (m_formats[i].pattern() == pattern) return int(i);
    m_formats.emplace_back(pattern);
    return int(m_formats.size()) - 1;
}

void Document::appendPage(std::unique_ptr<Page> page) {
    page->compact();
    m_pages.push_back(std::move(page));
}

void Document::releasePage(int index) {
    page(index);  // checks the index
    m_pages[std::size_t(index)].reset();
}

QString Document::variableText(const PageVariable& variable) const {
    if (!m_complete) return {};
    return variableText(variable, pageCount());
}

QString Document::variableText(const PageVariable& variable, int totalPages) const {
    return m_formats.at(variable.format).apply(QVariant(qint64(totalPages)), m_symbols);
}

}  // namespace platform::report
