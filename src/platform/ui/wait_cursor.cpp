/*
 * Counts the living wait cursors and pushes one override cursor for each when a GUI application
 * exists.
 */
#include "platform/ui/wait_cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform::ui {

namespace {
int activeCount = 0;
}

WaitCursor::WaitCursor() {
    ++activeCount;
    // Under a bare QCoreApplication the cast gives null: the count still rises, but no cursor is
    // touched.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        applied_ = true;
    }
}

WaitCursor::~WaitCursor() {
    --activeCount;
    if (applied_ && QCoreApplication::instance()) QGuiApplication::restoreOverrideCursor();
}

int WaitCursor::depth() { return activeCount; }

}  // namespace platform::ui
