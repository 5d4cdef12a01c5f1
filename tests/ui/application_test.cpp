/*
 * Checks how the module's application object obtains a QApplication, picks its platform, undoes
 * its changes to process-wide Qt settings and shuts down. The tests share one process and one
 * Application instance, so their order matters: the first needs a process without a QApplication,
 * the middle ones use the one it creates, and the last destroys it. Environment variables, font
 * substitutions and the default locale outlive a test, so each test that sets them puts them back.
 */
#include "platform/ui/application.h"

#include "platform/core/application_changes.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QFont>
#include <QLocale>
#include <QWidget>

using platform::ui::Application;

namespace {
// Sets or clears environment variables for one test and puts them back.
class Environment {
public:
    // A null value clears the variable. The old value is saved first, so the destructor can
    // restore it even if the test stops at a failed ASSERT.
    void set(const char* name, const char* value) {
        remember(name);
        if (value) qputenv(name, value);
        else qunsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : saved_) {
            if (value.isNull()) qunsetenv(name.constData());
            else qputenv(name.constData(), value);
        }
    }

private:
    void remember(const char* name) {
        // A null QByteArray marks a variable that was not set, so the destructor removes it and
        // does not leave it set to an empty text.
        saved_.emplace_back(QByteArray(name), qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
    }
    std::vector<std::pair<QByteArray, QByteArray>> saved_;
};
}  // namespace

// Runs first in this program: nothing has created a QApplication yet.
TEST(Application, CreatesAnOffscreenQApplicationWhenTheHostHasNoneAndNoDisplay) {
    ASSERT_EQ(QCoreApplication::instance(), nullptr);
    Environment env;
    // All three are cleared because any one of them would change the platform chosen: the case
    // table in the next test shows each.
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
    // A given QT_QPA_PLATFORM wins even beside a display, as in the "minimal" row with ":0".
    // Without it, either kind of display gives an empty result, and no display at all gives
    // "offscreen".
    const Case cases[] = {
        {nullptr, nullptr, nullptr, "offscreen"}, {nullptr, ":0", nullptr, ""},
        {nullptr, nullptr, "wayland-0", ""},      {"xcb", nullptr, nullptr, "xcb"},
        {"minimal", ":0", nullptr, "minimal"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a row starts from the process's own environment and not from
        // the row before.
        Environment env;
        env.set("QT_QPA_PLATFORM", c.qpa);
        env.set("DISPLAY", c.display);
        env.set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(Application::chooseQpaPlatform(), c.expected)
            << (c.qpa ? c.qpa : "-") << " " << (c.display ? c.display : "-") << " " << (c.wayland ? c.wayland : "-");
    }
}

TEST(Application, WhatItChangedInTheApplicationIsPutBackLastFirst) {
    namespace changes = platform::application_changes;
    QApplication& app = Application::instance().ensureQApplication();
    ASSERT_NE(app.findChild<QObject*>("platform_key_router"), nullptr) << "the key router is installed";
    EXPECT_TRUE(QFont::substitutes("Tahoma").contains("Liberation Sans", Qt::CaseInsensitive));
    // The QApplication itself survives this; just the changes made to it are taken back.
    changes::undoAll();
    EXPECT_EQ(app.findChild<QObject*>("platform_key_router"), nullptr) << "the key router is gone";
    EXPECT_TRUE(QFont::substitutes("Tahoma").isEmpty());

    // A host with its own settings gets exactly those back.
    QFont::insertSubstitution("Tahoma", "Host Sans");
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // The application object exists already, but the call makes the module's changes again, this
    // time on top of the host's font and locale.
    Application::instance().ensureQApplication();
    changes::setDefaultLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // A second change of the locale must not replace the saved original: undoing gives de_DE, the
    // host's, and not pt_BR.
    changes::setDefaultLocale(QLocale(QLocale::Spanish, QLocale::Spain));
    EXPECT_EQ(QLocale().name(), "es_ES");
    std::vector<int> undone;
    changes::record("first", [&] { undone.push_back(1); });
    changes::record("second", [&] { undone.push_back(2); });
    changes::record("first", [&] { undone.push_back(3); });  // already recorded: the first undo stays
    changes::undoAll();
    // The third record is ignored because "first" is taken, so 3 is missing; the other two run in
    // reverse order, 2 and then 1.
    EXPECT_EQ(undone, (std::vector<int>{2, 1}));
    EXPECT_EQ(QLocale().name(), "de_DE");
    EXPECT_EQ(QFont::substitutes("Tahoma").join(",").toLower(), "host sans");
    // undoAll() also forgets the names, so a later change can be recorded under them again.
    EXPECT_FALSE(changes::isRecorded("first"));
    // These two settings were made by the test in the host's place, so undoAll() leaves them and
    // the test removes them itself.
    QFont::removeSubstitutions("Tahoma");
    QLocale::setDefault(QLocale::system());
}

TEST(Application, OwnerWindowIsHiddenAndOwnsTheModulesWindows) {
    QWidget* owner = Application::instance().ownerWindow();
    ASSERT_NE(owner, nullptr);
    EXPECT_TRUE(owner->isWindow());
    EXPECT_FALSE(owner->isVisible());
    EXPECT_EQ(Application::instance().ownerWindow(), owner);

    // QPointer turns null when its widget is destroyed, which lets the test look at it after
    // shutdown(); a plain pointer would dangle.
    QPointer<QWidget> window = new QWidget(owner, Qt::Window);
    Application::instance().shutdown();
    EXPECT_TRUE(window.isNull()) << "shutting down destroys the owned windows";
    EXPECT_FALSE(Application::instance().hasOwnerWindow());
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "the QApplication created here is gone";
}
