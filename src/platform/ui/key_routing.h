#pragma once
#include <QChar>
#include <QKeySequence>
#include <functional>

class QKeyEvent;
class QWidget;

namespace platform::ui {

// Key preview: the window sees every typed character before the focused
// control does (after the pop-up menus' shortcuts). Clearing the character
// (setting it to QChar()) keeps it from the control; changing it makes the
// control receive the new character. Enter arrives as '\r', Esc as '\x1b'.
using KeyPreview = std::function<void(QChar& key)>;
void setKeyPreview(QWidget* window, KeyPreview preview);  // empty: no preview

// The character a key event types ('\r' for Enter and keypad Enter); QChar()
// for keys that type none (arrows, function keys).
QChar typedCharacter(const QKeyEvent& event);
// The key of an event as a shortcut (keypad Enter as Return, no keypad flag).
QKeySequence shortcutOf(const QKeyEvent& event);

namespace detail {
// Installs the application-wide router once (needs a QApplication).
void ensureKeyRouter();
}  // namespace detail

}  // namespace platform::ui
