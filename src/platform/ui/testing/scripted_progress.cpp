/*
 * Makes progress windows appear without delay and records their label, optionally pressing cancel.
 * It watches the whole application for such windows being shown, and the destructor restores the
 * delay found at construction.
 */
#include "platform/ui/testing/scripted_progress.h"

#include "platform/ui/progress.h"

#include <QApplication>
#include <QEvent>
#include <QProgressDialog>
#include <QPushButton>

namespace platform::ui {

ScriptedProgress::ScriptedProgress(bool cancelling) : cancelling_(cancelling), delayBefore_(Progress::showDelay()) {
    Progress::setShowDelay(0);
    qApp->installEventFilter(this);
}

ScriptedProgress::~ScriptedProgress() {
    qApp->removeEventFilter(this);
    Progress::setShowDelay(delayBefore_);
}

bool ScriptedProgress::eventFilter(QObject* watched, QEvent* event) {
    auto* window = qobject_cast<QProgressDialog*>(watched);
    if (!window || event->type() != QEvent::Show) return false;
    // The window is given its text after it shows: read it once that is done.
    QMetaObject::invokeMethod(
        window,
        [this, window] {
            texts_ << window->labelText();
            if (!cancelling_) return;
            // The button is found by its caption, which must match the one Progress sets; the
            // click then marks the work as cancelled.
            for (auto* button : window->findChildren<QPushButton*>())
                if (button->text() == QStringLiteral("Cancelar")) button->click();
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace platform::ui
