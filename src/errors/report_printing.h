#pragma once
#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace platform::report {
class Document;
}

// Printing a report of the module's windows: the print dialog (printer, page
// range, copies; a PDF file may be chosen instead of a printer), shown
// through the modal seam, then the report engine's printer output.
//
// This is the one place a window's "print" reaches the outside; a preview
// window, where a report has one, takes the generated document instead.
namespace errors {

// Shows the print dialog for the printer. True when the user confirmed it.
bool choosePrinter(QPrinter& printer, QWidget* parent);

// Shows the print dialog; when confirmed, generates the document (with the
// wait cursor) and prints it on the chosen printer. False when cancelled:
// nothing is generated or printed. Errors of generation and printing reach
// the caller.
bool printWithDialog(const std::function<std::shared_ptr<const platform::report::Document>()>& generate,
                     QWidget* parent);

}  // namespace errors
