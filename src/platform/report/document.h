#pragma once
#include <QDateTime>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/display_list.h"
#include "platform/report/format_symbols.h"
#include "platform/report/report.h"
#include "platform/report/value_format.h"

namespace platform::report {

// The generated pages of a report. Pages are published as generation lays
// them out, so the first ones can be shown before the last is ready; the total
// page count is known once the document is complete, and only then do "page
// count" values print (before that they print nothing).
class Document {
public:
    Document(const PageSetup& setup, QString documentName, FormatSymbols symbols);
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    int pageCount() const { return int(pages_.size()); }
    bool isComplete() const { return complete_; }
    // The number of pages of the whole report; -1 while it is being generated.
    int totalPages() const { return complete_ ? pageCount() : -1; }

    const QString& documentName() const { return documentName_; }
    // The report's information and the date and time it was generated for
    // (its emission), as its files carry them.
    const DocumentInfo& info() const { return info_; }
    const QDateTime& created() const { return created_; }
    void setInfo(DocumentInfo info, QDateTime created) {
        info_ = std::move(info);
        created_ = std::move(created);
    }
    double pageWidthMm() const { return pageWidthMm_; }
    double pageHeightMm() const { return pageHeightMm_; }
    Orientation orientation() const { return orientation_; }
    double paperWidthMm() const { return paperWidthMm_; }
    double paperHeightMm() const { return paperHeightMm_; }

    const Page& page(int index) const;
    // The texts of a page in drawing order, one per line, page variables resolved.
    QString pageText(int index) const;

    // Draws page `index` so that the paper fills `target` (painter coordinates).
    // The painter's state is left as it was. The page background is not painted.
    void paintPage(int index, QPainter& painter, const QRectF& target) const;
    // Draws the page at its natural size from the painter's origin, using the
    // paint device's resolution.
    void paintPage(int index, QPainter& painter) const;

    // --- used while generating ----------------------------------------------
    int styleIndex(const TextStyle& style);
    int imageIndex(const QImage& image);
    int formatIndex(const QString& pattern);
    void appendPage(std::unique_ptr<Page> page);
    // Frees the display list of a page whose output already has it (a file
    // written page by page): the page still counts, but can no longer be read.
    void releasePage(int index);
    void markComplete() { complete_ = true; }

    const TextStyle& style(int index) const { return styles_.at(std::size_t(index)); }
    int styleCount() const { return int(styles_.size()); }
    const QImage& image(int index) const { return images_.at(std::size_t(index)); }
    // The text a page variable shows on its page.
    QString variableText(const PageVariable& variable) const;
    // The same for a report of `totalPages` pages, before it is complete.
    QString variableText(const PageVariable& variable, int totalPages) const;
    const FormatSymbols& symbols() const { return symbols_; }

private:
    QString documentName_;
    DocumentInfo info_;
    QDateTime created_;
    double pageWidthMm_;
    double pageHeightMm_;
    double paperWidthMm_;
    double paperHeightMm_;
    Orientation orientation_;
    FormatSymbols symbols_;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<TextStyle> styles_;
    std::vector<QImage> images_;
    std::vector<ValueFormat> formats_;
    bool complete_ = false;
};

}  // namespace platform::report
