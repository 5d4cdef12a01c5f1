#include "platform/ui/application.h"

#include "platform/ui/file_dialog_locale.h"
#include "platform/ui/fonts.h"
#include "platform/ui/key_routing.h"

#include <QApplication>
#include <QWidget>
#include <stdexcept>

namespace platform::ui {

namespace {
bool isSet(const char* name) { return !qEnvironmentVariableIsEmpty(name); }
}  // namespace

Application& Application::instance() {
    // Never destroyed with the process's statics: a QApplication created here
    // may only go through shutdown(), while Qt is still whole.
    static Application* application = new Application;
    return *application;
}

QString Application::chooseQpaPlatform() {
    if (isSet("QT_QPA_PLATFORM")) return qEnvironmentVariable("QT_QPA_PLATFORM");
    if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return {};
    return QStringLiteral("offscreen");
}

QApplication& Application::ensureQApplication() {
    if (QCoreApplication* existing = QCoreApplication::instance()) {
        auto* widgets = qobject_cast<QApplication*>(existing);
        if (!widgets)
            throw std::runtime_error(
                "The host created a Qt application object without widget support; the module's windows "
                "need a QApplication.");
        installFontSubstitutions();
        detail::ensureKeyRouter();
        localizeFileDialogs();
        return *widgets;
    }
    const QString platform = chooseQpaPlatform();
    if (!platform.isEmpty() && !isSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", platform.toUtf8());
    static int argc = 1;
    static char name[] = "relatorios";
    static char* argv[] = {name, nullptr};
    owned_ = std::make_unique<QApplication>(argc, argv);
    installFontSubstitutions();
    detail::ensureKeyRouter();
    localizeFileDialogs();
    return *owned_;
}

QWidget* Application::ownerWindow() {
    if (!owner_) {
        ensureQApplication();
        auto* owner = new QWidget(nullptr, Qt::Window);
        owner->setObjectName(QStringLiteral("Application"));
        owner_ = owner;
    }
    return owner_;
}

void Application::processMessages() {
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
}

void Application::shutdown() {
    // Once the application object is gone, windows can no longer be
    // destroyed safely; they are abandoned.
    if (QCoreApplication::instance()) delete owner_.data();
    owner_.clear();
    // A host that created its own application object after the module's
    // uses that one; destroying ours would leave the host without any.
    if (owned_ && owned_.get() != QCoreApplication::instance()) (void)owned_.release();
    owned_.reset();
}

}  // namespace platform::ui
