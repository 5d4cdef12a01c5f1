/*
 * Sounds the system beep, or calls the installed hook in its place.
 */
#include "platform/ui/beep.h"

#include <QApplication>

namespace platform::ui {

namespace {
std::function<void()>& installedBeepHook() {
    static std::function<void()> hook;
    return hook;
}
}  // namespace

void setBeepHook(std::function<void()> hook) { installedBeepHook() = std::move(hook); }

void beep() {
    if (const auto& hook = installedBeepHook()) {
        hook();
        return;
    }
    // Without a widget application the call stays silent.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

}  // namespace platform::ui
