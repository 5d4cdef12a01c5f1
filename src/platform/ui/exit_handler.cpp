/*
 * Runs a field's exit handler from an event filter that watches for focus-out events.
 * clearFocusRunningExit makes the same filter run on demand, sending the event itself when Qt
 * would not.
 */
#include "platform/ui/exit_handler.h"

#include "platform/ui/guard.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QWidget>

namespace platform::ui {

namespace {
class ExitWatcher : public QObject {
public:
    // The field is the parent, so the watcher and its handler die with it. A second onExit on the
    // same field adds a watcher, and both handlers run.
    ExitWatcher(QWidget* field, ExitHandler handler) : QObject(field), handler_(std::move(handler)) {}

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::FocusOut) return false;
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        if (isWindowLevelFocusChange(reason)) return false;
        guarded(watched, [&] { handler_(watched); });
        // Not consumed: the field still does its own focus-out work.
        return false;
    }

private:
    ExitHandler handler_;
};
}  // namespace

bool isWindowLevelFocusChange(Qt::FocusReason reason) {
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

void onExit(QWidget* field, ExitHandler handler) {
    if (!field || !handler) return;
    field->installEventFilter(new ExitWatcher(field, std::move(handler)));
}

void clearFocusRunningExit(QWidget* window) {
    if (!window) return;
    QWidget* focused = window->focusWidget();
    if (!focused) return;
    if (focused->hasFocus()) {
        focused->clearFocus();  // delivers the focus-out event
        return;
    }
    // The window is not the active one: Qt sends no focus events, so the
    // control is told itself.
    focused->clearFocus();
    // Sent after the focus is cleared, so a control that takes it back keeps it. This reason
    // passes the window-level test, so the exit handler runs.
    QFocusEvent out(QEvent::FocusOut, Qt::OtherFocusReason);
    QCoreApplication::sendEvent(focused, &out);
}

}  // namespace platform::ui
