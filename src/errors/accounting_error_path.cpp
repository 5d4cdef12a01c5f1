/*
 * Runs one accounting failure through record, show and clear, holding back an error of the window
 * until the window is released and the records are cleared.
 */
#include "errors/accounting_error_path.h"

#include "errors/accounting_blocks.h"
#include "errors/inconsistency_window.h"
#include "platform/ui/application.h"

#include <QPointer>
#include <exception>

namespace errors {

void showAccountingInconsistencies() {
    recordInconsistencies();

    // Becomes null by itself if the window is destroyed while shown, so the release below never
    // touches a dead object.
    QPointer<TF_ProcessarContabilizacaoInconsistencia> window;
    std::exception_ptr failure;
    try {
        window = new TF_ProcessarContabilizacaoInconsistencia(platform::ui::Application::instance().ownerWindow());
        F_ProcessarContabilizacaoInconsistencia = window;
        if (window->reopenInconsistencies() > 0) window->showModal();
    } catch (...) {
        failure = std::current_exception();
    }

    if (window) window->deleteLater();
    try {
        clearInconsistencies();
    } catch (...) {
        if (!failure) throw;
    }
    if (failure) std::rethrow_exception(failure);
}

}  // namespace errors
