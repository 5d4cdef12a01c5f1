#include "platform/i18n/toolkit_translations.h"

#include "platform/core/application_changes.h"
#include "platform/i18n/module_locale.h"
#include "platform/i18n/translation_table.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace platform::i18n {

namespace {

struct Installed {
    QPointer<QCoreApplication> app;    // the application the language was set up for
    QPointer<QTranslator> translator;  // owned by that application object
    int language = 0;                  // the language last asked for
};

Installed& installed() {
    static Installed state;
    return state;
}

}  // namespace

void installToolkitTranslations(int language) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) return;
    Installed& state = installed();
    if (state.app == app && state.language == language) return;
    if (state.translator) {
        QCoreApplication::removeTranslator(state.translator);
        delete state.translator.data();
    }
    state.app = app;
    state.language = language;
    // Calendars, file choosers and date widgets follow the default locale;
    // the host's comes back when the module goes.
    application_changes::setDefaultLocale(localeForLanguage(language));
    if (language != kPortuguese && language != kSpanish) return;
    auto* translator = new QTranslator(app);
    if (!translator->load(localeForLanguage(language), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return;
    }
    QCoreApplication::installTranslator(translator);
    state.translator = translator;
    // The host's own dialogs get their words back when the module goes.
    application_changes::record("the toolkit translations", [] {
        Installed& current = installed();
        if (current.translator) {
            QCoreApplication::removeTranslator(current.translator);
            delete current.translator.data();
        }
        current = Installed{};
    });
}

int installedToolkitLanguage() { return installed().translator ? installed().language : 0; }

}  // namespace platform::i18n
