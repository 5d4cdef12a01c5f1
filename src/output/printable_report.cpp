#include "output/printable_report.h"

#include "platform/report/data_pipeline.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
#include "platform/report/streamed_pdf.h"
#include "platform/ui/modal.h"
#include "platform/ui/wait_cursor.h"

#include <QPrintDialog>
#include <QPrinter>
#include <stdexcept>

namespace output {

namespace report = platform::report;

namespace {
// The page range a print dialog offers when the report's length is not known yet.
constexpr int kUnknownLastPage = 9999;
}  // namespace

PrintableReport::PrintableReport(report::Report& layout, report::DataPipeline& data) : layout_(layout), data_(data) {}

PrintableReport::~PrintableReport() = default;

QPrinter& PrintableReport::printer() {
    if (!printer_) printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *printer_;
}

report::GenerationOptions PrintableReport::withDefaults(report::GenerationOptions options) const {
    if (!options.printDateTime.isValid()) options.printDateTime = printDateTime;
    return options;
}

std::unique_ptr<report::Generator> PrintableReport::startGeneration(report::GenerationOptions options) {
    return std::make_unique<report::Generator>(layout_, data_, withDefaults(std::move(options)));
}

std::shared_ptr<const report::Document> PrintableReport::generate(report::GenerationOptions options) {
    platform::ui::WaitCursor wait;
    return report::generate(layout_, data_, withDefaults(std::move(options)));
}

bool PrintableReport::print(QWidget* dialogParent) {
    switch (deviceType) {
        case OutputDevice::Printer: return printOnPrinter(dialogParent);
        case OutputDevice::PdfFile: printToPdf(textFileName); return true;
        case OutputDevice::Screen: break;
    }
    throw std::logic_error(
        "O relatório está com a saída na tela: ele é mostrado pela janela de visualização, não impresso.");
}

bool PrintableReport::printOnPrinter(QWidget* dialogParent, int currentPageIndex, int knownPageCount) {
    QPrinter& target = printer();
    if (showPrintDialog) {
        QPrintDialog dialog(&target, dialogParent);
        dialog.setObjectName(QStringLiteral("PrintDialog"));
        QAbstractPrintDialog::PrintDialogOptions options =
            QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintShowPageSize;
        if (allowPrintToFile) options |= QAbstractPrintDialog::PrintToFile;
        if (currentPageIndex >= 0) options |= QAbstractPrintDialog::PrintCurrentPage;
        dialog.setOptions(options);
        dialog.setMinMax(1, knownPageCount > 0 ? knownPageCount : kUnknownLastPage);
        if (platform::ui::execModal(dialog) != QDialog::Accepted) return false;
    }
    const auto document = generate();
    platform::ui::WaitCursor wait;
    report::print(*document, target, std::max(currentPageIndex, 0));
    return true;
}

void PrintableReport::printToPdf(const QString& path) {
    if (path.isEmpty()) throw std::invalid_argument("Não foi informado o arquivo PDF do relatório.");
    // Each page is written while the next is laid out.
    platform::ui::WaitCursor wait;
    report::generatePdf(layout_, data_, path, withDefaults({}));
}

}  // namespace output
