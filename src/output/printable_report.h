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

// Where printing to a file goes unless the person chooses another name: a
// file named after the report's title ("R203 - Relatório de Carregamento.pdf")
// in the documents folder of the desktop when that folder exists, else in the
// home folder.
QString defaultPrintFileName(const QString& title);

// A report as a window holds it: the layout bound to its data, and the
// output settings the window sets before printing (device, file name, print
// dialog). The layout and the data belong to the window; this object only
// refers to them and must not outlive them. Every generation walks the data
// from its first row and runs the layout's before-print hook.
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
    // The emission date and time the pages print; invalid means "now" by the
    // module's clock (platform::localNow).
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

    // The print dialog, then the printer, whatever the device; printing to a
    // file writes the PDF with the report's own writer. The dialog offers the
    // current page when `currentPageIndex` >= 0. A report already laid out
    // (`laidOut`, complete: the pages a preview shows) is printed as it is,
    // without generating it again; otherwise it is generated now. Long work
    // shows a progress window whose "Cancelar" ends it silently. False when
    // the dialog was cancelled.
    bool printOnPrinter(QWidget* dialogParent = nullptr, int currentPageIndex = -1,
                        std::shared_ptr<const platform::report::Document> laidOut = {});
    // Generates the report into a PDF file.
    void printToPdf(const QString& path);

    // The file printing to a file proposes (see defaultPrintFileName).
    QString printFileName() const;

    // The printer the print dialog sets up; kept between prints.
    QPrinter& printer();

private:
    // Prints or writes pages already laid out, with the progress window.
    void output(const platform::report::Document& document, QPrinter& target, int currentPageIndex) const;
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
