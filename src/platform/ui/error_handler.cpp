/*
 * Routes errors to one replaceable handler, with a plain message box as the fallback.
 * handleCurrentException sorts the exception in flight and passes it to reportError, which runs
 * the handler. What the handler throws goes to the box and not back to the handler, so a failing
 * handler cannot loop; an Abort is dropped at both levels.
 */
#include "platform/ui/error_handler.h"

#include "platform/core/abort.h"
#include "platform/ui/guard.h"
#include "platform/ui/message_box.h"

#include <stdexcept>

namespace platform::ui {

namespace {
ErrorHandler& installedErrorHandler() {
    static ErrorHandler handler;
    return handler;
}

void showPlainBox(const std::exception& error) noexcept {
    try {
        showMessage(MessageKind::Error, QString::fromUtf8(error.what()), MessageButton::Ok);
    } catch (...) {
        // Nothing is left to report to: the message box itself failed.
    }
}
}  // namespace

void setErrorHandler(ErrorHandler handler) { installedErrorHandler() = std::move(handler); }
bool hasErrorHandler() { return static_cast<bool>(installedErrorHandler()); }

QString unknownErrorText() { return QStringLiteral("Erro desconhecido"); }

void reportError(QObject* sender, const std::exception& error) noexcept {
    const ErrorHandler handler = installedErrorHandler();  // a copy: the handler may replace itself
    if (!handler) {
        showPlainBox(error);
        return;
    }
    try {
        handler(sender, error);
    } catch (const platform::Abort&) {
    } catch (const std::exception& inHandler) {
        showPlainBox(inHandler);
    } catch (...) {
        showPlainBox(std::runtime_error(unknownErrorText().toStdString()));
    }
}

void handleCurrentException(QObject* sender) noexcept {
    try {
        // Rethrows the exception being handled so that the clauses below can sort it by type. Call
        // this only from within a catch block: a bare throw with no active exception terminates
        // the program.
        throw;
    } catch (const platform::Abort&) {
    } catch (const std::exception& error) {
        reportError(sender, error);
    } catch (...) {
        reportError(sender, std::runtime_error(unknownErrorText().toStdString()));
    }
}

}  // namespace platform::ui
