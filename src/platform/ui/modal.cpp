/*
 * Runs a dialog modally and returns its result, through the installed hook if there is one and a
 * local event loop otherwise. Either way the result is reset first, so a dialog shown again does
 * not report its previous answer.
 */
#include "platform/ui/modal.h"

#include <QDialog>
#include <QEventLoop>
#include <QPointer>

namespace platform::ui {

namespace {
ModalHook& installedModalHook() {
    static ModalHook hook;
    return hook;
}

int runLocalLoop(QDialog& dialog) {
    QPointer<QDialog> guard(&dialog);
    const bool wasModal = dialog.testAttribute(Qt::WA_ShowModal);
    dialog.setAttribute(Qt::WA_ShowModal, true);
    dialog.setResult(0);
    QEventLoop loop;
    const auto finished = QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
    // A dialog deleted while open may never emit finished, so its destruction ends the loop too.
    const auto destroyed = QObject::connect(&dialog, &QObject::destroyed, &loop, &QEventLoop::quit);
    dialog.show();
    // A quit that comes before exec has no effect; entering the loop for a dialog already closed
    // by show() would wait forever.
    if (guard && dialog.isVisible()) loop.exec(QEventLoop::DialogExec);
    QObject::disconnect(finished);
    QObject::disconnect(destroyed);
    // Past this point the dialog is used again, so a destroyed one has to leave here, as Rejected.
    if (!guard) return QDialog::Rejected;
    dialog.setAttribute(Qt::WA_ShowModal, wasModal);
    return dialog.result();
}
}  // namespace

void setModalHook(ModalHook hook) { installedModalHook() = std::move(hook); }

int execModal(QDialog& dialog) {
    if (const ModalHook hook = installedModalHook()) {
        dialog.setResult(0);
        return hook(dialog);
    }
    return runLocalLoop(dialog);
}

}  // namespace platform::ui
