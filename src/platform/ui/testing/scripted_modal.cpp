/*
 * Plays queued scripts in place of modal loops: the constructor installs a hook that hands each
 * dialog to run(), and the destructor removes it. A dialog is recorded, shown, driven by its
 * script and closed if still open.
 */
#include "platform/ui/testing/scripted_modal.h"

#include "platform/ui/modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace platform::ui {

void showActive(QWidget& window) {
    window.show();
    if (!window.isVisible()) return;  // it closed itself while being shown
    window.activateWindow();
    QApplication::setActiveWindow(&window);
    QCoreApplication::processEvents();
}

ScriptedModal::ScriptedModal() {
    setModalHook([this](QDialog& dialog) { return run(dialog); });
}

ScriptedModal::~ScriptedModal() { setModalHook({}); }

ScriptedModal& ScriptedModal::then(Script script) {
    scripts_.push_back(std::move(script));
    return *this;
}

int ScriptedModal::run(QDialog& dialog) {
    shown_.push_back(dialog.objectName().isEmpty() ? QString::fromLatin1(dialog.metaObject()->className())
                                                   : dialog.objectName());
    QPointer<QDialog> alive(&dialog);
    Script script;
    if (!scripts_.empty()) {
        // Taken off the queue before it runs, so a dialog opened by the script gets the next one
        // and not the same one again.
        script = std::move(scripts_.front());
        scripts_.pop_front();
    }
    showActive(dialog);
    // Showing may already have closed or deleted the dialog; its script is then used up without
    // running.
    if (script && alive && dialog.isVisible()) script(dialog);
    if (!alive) return QDialog::Rejected;
    if (dialog.isVisible()) dialog.reject();
    return dialog.result();
}

}  // namespace platform::ui
