#pragma once
#include <QString>
#include <deque>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace platform::ui {

// Stands in for modal display while it lives. Each modal showing takes the
// next queued script: the dialog is shown and activated first (its show
// handling runs), then the script drives it with real key and mouse events
// or calls; a dialog the script leaves open is cancelled. With no script
// queued the dialog is cancelled at once. Records which dialogs were shown.
class ScriptedModal {
public:
    using Script = std::function<void(QDialog&)>;

    ScriptedModal();
    ~ScriptedModal();
    ScriptedModal(const ScriptedModal&) = delete;
    ScriptedModal& operator=(const ScriptedModal&) = delete;

    ScriptedModal& then(Script script);

    int count() const { return int(shown_.size()); }
    const std::vector<QString>& shown() const { return shown_; }  // objectNames, class names when unnamed
    int pending() const { return int(scripts_.size()); }

private:
    int run(QDialog& dialog);

    std::deque<Script> scripts_;
    std::vector<QString> shown_;
};

// Shows the window, makes it the active one and lets pending events run,
// so focus and key events behave as for a user.
void showActive(QWidget& window);

}  // namespace platform::ui
