#pragma once
#include <QPointer>
#include <QString>
#include <memory>

class QApplication;
class QWidget;

namespace platform::ui {

// The module's application object. The module runs inside a host's process
// on the host's user-interface thread: it uses the host's QApplication and
// creates one only when the host has none. Its hidden top-level window owns
// the module's windows (the shared search dialogs, the error dialog, free
// report windows).
class Application {
public:
    static Application& instance();

    // The process's QApplication, created here when there is none. With no
    // DISPLAY, no WAYLAND_DISPLAY and no QT_QPA_PLATFORM set, the
    // "offscreen" platform is chosen. Throws when the process has a Qt core
    // or gui application object that cannot show widgets.
    QApplication& ensureQApplication();
    bool ownsQApplication() const { return owned_ != nullptr; }

    // The hidden top-level window that owns the module's windows; created
    // on the first call (the QApplication too, when needed).
    QWidget* ownerWindow();
    bool hasOwnerWindow() const { return !owner_.isNull(); }

    // Lets the application process its pending events once.
    void processMessages();

    // Destroys the owner window with every window it still owns, then the
    // QApplication if this object created it and it is still the process's
    // current one. Without a call the QApplication lives until the process
    // ends. Nothing is destroyed once no application object is left.
    void shutdown();

    // The platform chosen for a new QApplication, from the environment.
    static QString chooseQpaPlatform();

private:
    Application() = default;
    std::unique_ptr<QApplication> owned_;
    QPointer<QWidget> owner_;
};

}  // namespace platform::ui
