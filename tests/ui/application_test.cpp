#include "platform/ui/application.h"

#include <QApplication>
#include <QWidget>
#include <gtest/gtest.h>

using platform::ui::Application;

namespace {
// Sets or clears environment variables for one test and puts them back.
class Environment {
public:
    void set(const char* name, const char* value) {
        remember(name);
        if (value)
            qputenv(name, value);
        else
            qunsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull())
                qunsetenv(name.constData());
            else
                qputenv(name.constData(), value);
        }
    }

private:
    void remember(const char* name) {
        saved_.emplace_back(QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    std::vector<std::pair<QByteArray, QByteArray>> saved_;
};
}  // namespace

// Runs first in this program: nothing has created a QApplication yet.
TEST(Application, CreatesAnOffscreenQApplicationWhenTheHostHasNoneAndNoDisplay) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    Environment env;
    env.set("QT_QPA_PLATFORM", nullptr);
    env.set("DISPLAY", nullptr);
    env.set("WAYLAND_DISPLAY", nullptr);
    QApplication& app = Application::instance().ensureQApplication();
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_TRUE(Application::instance().ownsQApplication());
    EXPECT_EQ(&Application::instance().ensureQApplication(), &app) << "a second call reuses it";
}

TEST(Application, ChoosesThePlatformFromTheEnvironment) {
    struct Case {
        const char* qpa;
        const char* display;
        const char* wayland;
        QString expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "offscreen"},
        {nullptr, ":0", nullptr, ""},
        {nullptr, nullptr, "wayland-0", ""},
        {"xcb", nullptr, nullptr, "xcb"},
        {"minimal", ":0", nullptr, "minimal"},
    };
    for (const Case& c : cases) {
        Environment env;
        env.set("QT_QPA_PLATFORM", c.qpa);
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(Application::chooseQpaPlatform(), c.expected)
            << (c.qpa ? c.qpa : "-") << " " << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
    }
}

TEST(Application, OwnerWindowIsHiddenAndOwnsTheModulesWindows) {
    QWidget* owner = Application::instance().ownerWindow();
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->isWindow());
    EXPECT_FALSE(owner->isVisible());
    EXPECT_EQ(Application::instance().ownerWindow(), owner);

    QPointer<QWidget> window = new QWidget(owner, Qt::Window);
    Application::instance().shutdown();
    EXPECT_TRUE(window.isNull()) << "shutting down destroys the owned windows";
    EXPECT_FALSE(Application::instance().hasOwnerWindow());
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the QApplication created here is gone";
}
