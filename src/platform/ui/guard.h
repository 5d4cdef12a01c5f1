#pragma once
#include <QObject>
#include <utility>

namespace platform::ui {

// To be called inside a catch block: a silent abort (platform::Abort) is
// dropped, any other error goes to the application-level error handler.
void handleCurrentException(QObject* sender) noexcept;

// The guarded entry of every handler that Qt calls (slots, event handlers):
// runs the action; nothing it throws reaches Qt's event loop. Returns true
// when the action ran to its end.
template <class Action>
bool guarded(QObject* sender, Action&& action) noexcept {
    try {
        std::forward<Action>(action)();
        return true;
    } catch (...) {
        handleCurrentException(sender);
        return false;
    }
}

// Connects a signal to a handler entered through guarded(); `sender` is
// passed to the error handler as the object whose event failed.
template <class Sender, class Signal, class Handler>
QMetaObject::Connection connectGuarded(Sender* sender, Signal signal, QObject* context, Handler handler) {
    return QObject::connect(sender, signal, context,
                            [sender, handler](auto&&... args) { guarded(sender, [&] { handler(args...); }); });
}

}  // namespace platform::ui
