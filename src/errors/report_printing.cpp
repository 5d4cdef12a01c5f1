/*
 * Asks for a printer, then generates a report and prints it there; the report comes from a
 * callback, so cancelling the dialog costs no generation.
 */
#include "errors/report_printing.h"

#include "platform/report/document.h"
#include "platform/report/output.h"
#include "platform/ui/modal.h"
#include "platform/ui/wait_cursor.h"

#include <QPrintDialog>
#include <QPrinter>

namespace errors {

bool choosePrinter(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    dialog.setObjectName(QStringLiteral("PrintDialog"));
    dialog.setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintPageRange |
                      QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintShowPageSize);
    return platform::ui::execModal(dialog) == QDialog::Accepted;
}

bool printWithDialog(const std::function<std::shared_ptr<const platform::report::Document>()>& generate,
                     QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setDocName(QStringLiteral("Report"));
    // Set before the dialog, so A4 is only the starting choice and the user can still change it
    // there.
    printer.setPageSize(QPageSize(QPageSize::A4));
    if (!choosePrinter(printer, parent)) return false;
    // Created after the dialog has closed and kept until printing ends. generate() must return a
    // document or throw, as its result is dereferenced untested.
    platform::ui::WaitCursor wait;
    const std::shared_ptr<const platform::report::Document> document = generate();
    platform::report::print(*document, printer);
    return true;
}

}  // namespace errors
