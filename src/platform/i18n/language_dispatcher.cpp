/*
 * Keeps the active language number and a list of linked windows, and writes the matching texts
 * into them. link applies the current language at once; setActiveLanguage stores the new one,
 * drops dead windows, rewrites the rest and then emits the signal. The main dispatcher also passes
 * its language on to Qt's own texts and the message layer.
 */
#include "platform/i18n/language_dispatcher.h"

#include "platform/core/message_language.h"
#include "platform/i18n/toolkit_translations.h"

#include <algorithm>

namespace platform::i18n {

LanguageDispatcher::LanguageDispatcher(QObject* parent) : QObject(parent) {}

LanguageDispatcher& LanguageDispatcher::main() {
    static LanguageDispatcher* dispatcher = new LanguageDispatcher;  // lives until the process ends
    // Qt's own dialogs speak the module's language too (once an application
    // object exists to carry the translation).
    installToolkitTranslations(dispatcher->active_);
    return *dispatcher;
}

QString LanguageDispatcher::languageName(int language) {
    switch (language) {
        case kPortuguese:
            return QStringLiteral("Portuguese");
        case kSpanish:
            return QStringLiteral("Spanish");
        case kEnglish:
            return QStringLiteral("English");
        default:
            return {};
    }
}

void LanguageDispatcher::setActiveLanguage(int language) {
    active_ = language;
    // main() itself installs translations for its active_, so active_ has to hold the new number
    // before this call.
    if (this == &main()) {
        installToolkitTranslations(active_);
        setMessageLanguage(active_);  // the errors of the layers without windows follow it
    }
    // Must come before the loop, which hands over each window without testing for null.
    prune();
    for (const auto& link : links_) link.table->applyTo(link.window, link.windowKey, active_);
    emit languageChanged(active_);
}

void LanguageDispatcher::link(QObject* window, const TranslationTable* table, const QString& windowKey) {
    if (!window || !table) return;
    // Linking a window again replaces its table instead of adding a second link.
    unlink(window);
    links_.push_back({window, table, windowKey});
    table->applyTo(window, windowKey, active_);
}

void LanguageDispatcher::unlink(QObject* window) {
    // Links whose window has been destroyed go out in the same pass.
    links_.erase(std::remove_if(links_.begin(), links_.end(),
                                [&](const Link& l) { return l.window.isNull() || l.window == window; }),
                 links_.end());
}

int LanguageDispatcher::linkedWindowCount() const {
    return int(std::count_if(links_.begin(), links_.end(), [](const Link& l) { return !l.window.isNull(); }));
}

void LanguageDispatcher::prune() {
    links_.erase(std::remove_if(links_.begin(), links_.end(), [](const Link& l) { return l.window.isNull(); }),
                 links_.end());
}

}  // namespace platform::i18n
