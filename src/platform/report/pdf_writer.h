#pragma once
#include <QString>
#include <memory>

#include "platform/report/document.h"
#include "platform/report/pdf_file.h"

namespace platform::report {

// Writes a report's pages to a PDF file as they come, straight from their
// display lists: one text operator per run, positions and widths from the
// layout's own font files, fonts embedded as subsets, each image once. Only
// object offsets are kept between pages. The total page count is drawn from
// form objects written at the end, so pages can be written before it is
// known. The file appears under `path` only when finish() succeeds; a failed
// write throws std::runtime_error with the system's reason.
//
// The document's styles, formats and images must all be known when the
// writer is made (a generator registers them before its first page); from
// then on pages may be added on another thread than the layout's.
class PdfWriter {
public:
    PdfWriter(const QString& path, const Document& document, int compression = pdf::kDefaultCompression);
    ~PdfWriter();
    PdfWriter(const PdfWriter&) = delete;
    PdfWriter& operator=(const PdfWriter&) = delete;

    void addPage(const Page& page);
    void finish(int totalPages);

private:
    class State;
    std::unique_ptr<State> state_;
};

}  // namespace platform::report
