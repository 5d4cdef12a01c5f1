#pragma once
#include <Qt>
#include <functional>

class QObject;
class QWidget;

namespace platform::ui {

// The exit handler of a field: runs, guarded, each time the field loses the
// focus to another control of its window or because code cleared the focus
// (not when another window is activated or a menu pops up). A silent abort
// ends only the handler; any other error goes to the error handler.
using ExitHandler = std::function<void(QObject* sender)>;
void onExit(QWidget* field, ExitHandler handler);

// Whether a focus change is not a move between controls of the window (another
// window was activated, or a pop-up opened): no field is left by it.
bool isWindowLevelFocusChange(Qt::FocusReason reason);

// Takes the focus off the window's focused control so that its exit handling
// runs now, also when the window is not the active one. A control may take
// the focus back in its exit handling (a numeric edit out of range does).
void clearFocusRunningExit(QWidget* window);

}  // namespace platform::ui
