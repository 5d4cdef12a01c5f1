#pragma once
#include "platform/ui/application.h"

#include <QApplication>

// Every widget test runs inside the module's application object.
inline QApplication& testApp() { return platform::ui::Application::instance().ensureQApplication(); }
