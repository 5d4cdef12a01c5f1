/*
 * Answers modal dialogs from an event filter on the application object. The Show event of a modal
 * top-level dialog queues drive(), which clicks a message box or hands any other dialog to the
 * oldest script. Until drive() runs, waiting_ holds the dialog, so a repeated Show queues nothing
 * more.
 */
#include "module_dialogs.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMessageBox>
#include <QPushButton>

#include <stdexcept>
#include <utility>

namespace testsupport {

ModuleDialogs::ModuleDialogs() : application_(QCoreApplication::instance()) {
    if (!application_) throw std::logic_error("ModuleDialogs needs the application object: load the module first");
    application_->installEventFilter(this);
}

ModuleDialogs::~ModuleDialogs() {
    if (application_) application_->removeEventFilter(this);
}

ModuleDialogs& ModuleDialogs::then(Script script) {
    scripts_.push_back(std::move(script));
    return *this;
}

bool ModuleDialogs::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::Show) return false;
    auto* dialog = qobject_cast<QDialog*>(watched);
    if (!dialog || !dialog->isWindow() || !dialog->testAttribute(Qt::WA_ShowModal)) return false;
    if (!waiting_.insert(dialog).second) return false;
    // Driven once its own event loop runs, as a person acts on a window already there.
    QMetaObject::invokeMethod(
        this, [this, dialog, guard = QPointer<QDialog>(dialog)] { drive(dialog, guard); }, Qt::QueuedConnection);
    return false;
}

void ModuleDialogs::drive(QDialog* shown, QPointer<QDialog> dialog) {
    // The raw pointer serves only as a key, since the dialog may be gone; left in the set, it
    // would hide a later dialog at the same address.
    waiting_.erase(shown);
    if (!dialog || !dialog->isVisible()) return;
    if (auto* box = qobject_cast<QMessageBox*>(dialog.data())) {
        messages_ << box->text();
        QAbstractButton* answer = box->defaultButton();
        if (!answer && !box->buttons().isEmpty()) answer = box->buttons().front();
        if (answer) answer->click();
        if (box->isVisible()) box->reject();
        return;
    }
    windows_ << (dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                                : dialog->objectName());
    dialog->activateWindow();
    QApplication::processEvents();
    if (!scripts_.empty()) {
        // Taken off the queue before it runs: a script that opens another dialog re-enters
        // drive(), which must find the next script.
        const Script script = std::move(scripts_.front());
        scripts_.pop_front();
        script(*dialog);
    }
    // The script may have closed or deleted the dialog, hence the QPointer test.
    if (dialog && dialog->isVisible()) dialog->reject();
}

}  // namespace testsupport
