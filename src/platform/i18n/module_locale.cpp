/*
 * Picks a fixed language and country by number; it keeps no state and does not look at the
 * system's locale.
 */
#include "platform/i18n/module_locale.h"

namespace platform::i18n {

QLocale localeForLanguage(int language) {
    switch (language) {
        case 2:
            return QLocale(QLocale::Spanish, QLocale::Spain);
        case 3:
            return QLocale(QLocale::English, QLocale::UnitedStates);
        default:
            return QLocale(QLocale::Portuguese, QLocale::Brazil);
    }
}

}  // namespace platform::i18n
