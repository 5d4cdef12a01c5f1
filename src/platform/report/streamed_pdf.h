#pragma once
#include <QString>
#include <memory>

#include "platform/report/generator.h"

namespace platform::report {

// Lays a report out and writes it to a PDF file at the same time: each page
// goes to a second thread that writes it while the next one is laid out, and
// the total page count is filled in at the end, without a second layout. The
// file replaces `path` only when complete; a failed write stops the layout and
// throws std::runtime_error with the system's reason.
// What becomes of each page's display list once the file has the page: kept
// for a viewer or printer, or released so memory does not grow with the
// page count (the returned document then only counts its pages).
enum class WrittenPages { Keep, Release };
struct PdfStreamTimes {
    double writingSeconds = 0;      // the writer's work: pages, fonts, closing the file
    double afterLayoutSeconds = 0;  // from the last page laid out to the file in place
};
std::shared_ptr<const Document> generatePdf(Report& report, DataPipeline& data, const QString& path,
                                            GenerationOptions options = {}, PdfStreamTimes* times = nullptr,
                                            WrittenPages written = WrittenPages::Keep);

}  // namespace platform::report
