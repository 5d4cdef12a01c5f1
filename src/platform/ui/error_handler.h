#pragma once
#include <QString>
#include <exception>
#include <functional>

class QObject;

namespace platform::ui {

// The application-level error handler: every error that escapes a handler of
// a module window ends here (the module's error dialog once it is installed).
using ErrorHandler = std::function<void(QObject* sender, const std::exception& error)>;

// Replaces the handler; an empty function puts back the default, which shows
// the error's text in a plain error message box.
void setErrorHandler(ErrorHandler handler);
bool hasErrorHandler();

// Hands the error to the installed handler (or the default box). Never
// throws: an error raised by the handler itself is shown in the plain box,
// and a silent abort raised by it is dropped.
void reportError(QObject* sender, const std::exception& error) noexcept;

// The text shown for an error that is not a std::exception.
QString unknownErrorText();

}  // namespace platform::ui
