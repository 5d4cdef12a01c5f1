#pragma once
#include <QDateTime>
#include <QString>
#include <atomic>
#include <memory>

#include "platform/report/generator.h"

class QPrinter;
class QWidget;

namespace platform::report {
class DataPipeline;
class Document;
class Report;
}  // namespace platform::report

namespace output {

// Where print() sends a report.
enum class OutputDevice { Screen, Printer, PdfFile };

// A report as a window holds it: the layout bound to its data, and the
// output settings the window sets before printing (device, file name, print
// dialog). The layout and the data belong to the window; this object only
// refers to them and must not outlive them. Every generation walks the data
// from its first row and runs the layout's before-print hook.
// Where printing to a file goes unless the person chooses another name: the
// documents folder's "Report.pdf".
QString defaultPrintFileName();

class PrintableReport {
public:
    PrintableReport(platform::report::Report& layout, platform::report::DataPipeline& data);
    ~PrintableReport();
    PrintableReport(const PrintableReport&) = delete;
    PrintableReport& operator=(const PrintableReport&) = delete;

    platform::report::Report& layout() const { return layout_; }
    platform::report::DataPipeline& data() const { return data_; }

    OutputDevice deviceType = OutputDevice::Screen;
    QString textFileName;           // the file of the PDF device
    bool showPrintDialog = true;    // the printer device asks first
    bool allowPrintToFile = false;  // the print dialog offers printing to a file
    // The emission date and time the pages print; invalid means "now".
    QDateTime printDateTime;

    // Starts laying the report out; pages are taken as the caller asks.
    std::unique_ptr<platform::report::Generator> startGeneration(platform::report::GenerationOptions options = {});
    // Lays out the whole report (with the wait cursor, and a progress window
    // with a cancel button when it takes long; cancelling ends silently).
    std::shared_ptr<const platform::report::Document> generate(platform::report::GenerationOptions options = {});

    // Prints on the output device: the printer (after the print dialog,
    // unless it is switched off) or the PDF file `textFileName`. Returns false
    // when the user cancelled the print dialog. The screen device has no
    // printing of its own: a window shows such a report in the preview.
    bool print(QWidget* dialogParent = nullptr);

    // The print dialog, then the printer, whatever the device. The dialog
    // offers the current page when `currentPageIndex` >= 0 and the page range
    // up to `knownPageCount` when it is known. False when cancelled.
    bool printOnPrinter(QWidget* dialogParent = nullptr, int currentPageIndex = -1, int knownPageCount = -1);
    // Generates the report into a PDF file.
    void printToPdf(const QString& path);

    // The printer the print dialog sets up; kept between prints.
    QPrinter& printer();

private:
    platform::report::GenerationOptions withDefaults(platform::report::GenerationOptions options) const;
    // Runs a generation with the wait cursor and the progress window.
    // With pagesWritten, the window also tells the pages already in the file.
    template <typename Generation>
    auto withProgress(platform::report::GenerationOptions options, Generation generation,
                      const std::atomic<int>* pagesWritten = nullptr) const;

    platform::report::Report& layout_;
    platform::report::DataPipeline& data_;
    std::unique_ptr<QPrinter> printer_;
};

}  // namespace output
