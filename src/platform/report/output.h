#pragma once
#include <QImage>
#include <QString>
#include <functional>
#include <vector>

#include "platform/report/document.h"

namespace platform::report {

// Asked after each page printed or written, with the pages done and the
// pages to do; true stops the output with GenerationCancelled (a file is then
// not written, a printer's job is aborted).
using OutputProgress = std::function<bool(int pagesDone, int pagesToDo)>;

// Throws std::runtime_error when the document is still being laid out: the
// outputs below need every page.
void requireComplete(const Document& document);

// Writes the pages (from 0; every page when empty) to a PDF file with the
// fonts embedded (subsets). The document must be complete. The file replaces
// `path` only once it is complete; throws std::runtime_error with the
// system's reason when it cannot be written (the target is then left as it
// was).
void writePdf(const Document& document, const QString& path, const std::vector<int>& pages = {},
              const OutputProgress& progress = {});

// One page as an image at the given resolution, on a white background.
QImage renderPage(const Document& document, int pageIndex, double dpi);
// The same, written as a PNG file; throws std::runtime_error on failure.
void writePng(const Document& document, int pageIndex, const QString& path, double dpi = 150);

}  // namespace platform::report
