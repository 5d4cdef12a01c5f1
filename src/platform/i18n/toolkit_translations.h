#pragma once

namespace platform::i18n {

// Qt's own texts — the print and file dialogs, the edit context menu, the
// standard buttons — in the module's language (1 Portuguese, 2 Spanish, 3
// English), from the toolkit's translation files (Debian's
// qt6-translations-l10n). English, an unknown language or a missing file
// leaves Qt's English texts. The default QLocale becomes the language's
// (localeForLanguage), so calendars, month names and file choosers speak it
// whatever the process's LANG. Needs the application object; without one it
// does nothing. The language dispatcher calls it on every change.
void installToolkitTranslations(int language);

// The language whose toolkit texts are installed now (0: none, Qt's English).
int installedToolkitLanguage();

}  // namespace platform::i18n
