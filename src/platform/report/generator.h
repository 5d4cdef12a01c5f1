#pragma once
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "platform/report/data_pipeline.h"
#include "platform/report/document.h"
#include "platform/report/report.h"

namespace platform::report {

struct GenerationOptions {
    // Status text as pages start: "Gerando página 12...".
    std::function<void(const QString& status)> status;
    // Asked before each row; true cancels the generation.
    std::function<bool()> cancelRequested;
    // Called when a page is complete and can be painted (index from 0).
    std::function<void(int pageIndex)> pageReady;
    // Output to a PDF file (generatePdf): called after each page is written,
    // with the pages written so far. It runs on the writing thread: it may
    // only note the number.
    std::function<void(int pagesWritten)> pageWritten;
    // The date and time the report prints as its emission; invalid = now.
    QDateTime printDateTime;
};

// Thrown when the generation was cancelled; the document keeps the pages
// finished until then and stays incomplete.
class GenerationCancelled : public std::runtime_error {
public:
    GenerationCancelled() : std::runtime_error("Geração do relatório cancelada.") {}
};

// Lays a report out page by page over one walk of its pipeline. The
// before-print hook runs when the generator is created. Pages can be taken as
// they are ready (advance), which lets a viewer show the first page of a long
// report at once and go on generating between events; run() goes to the end.
class Generator {
public:
    Generator(Report& report, DataPipeline& data, GenerationOptions options = {});
    ~Generator();
    Generator(const Generator&) = delete;
    Generator& operator=(const Generator&) = delete;

    // Lays out until `pages` more pages are complete or the report ends; true
    // while there is more to do. Throws GenerationCancelled when cancelled.
    bool advance(int pages = 1);
    void run();
    bool isFinished() const;
    std::shared_ptr<const Document> document() const;
    // Frees the display list of a finished page once its output has it (see
    // Document::releasePage). Only on the thread that lays the report out.
    void releasePage(int index);

private:
    class Pagination;
    std::unique_ptr<Pagination> pagination_;
};

// Generates the whole report.
std::shared_ptr<const Document> generate(Report& report, DataPipeline& data, GenerationOptions options = {});

}  // namespace platform::report
