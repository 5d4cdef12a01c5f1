#pragma once
#include <QLocale>

namespace platform::i18n {

// The locale of the module's own windows for its language number (1
// Portuguese of Brazil, 2 Spanish, 3 English of the United
// States; any other number is Portuguese): the calendar's month and day names
// and first day of the week, the file chooser's dates and sizes. It follows
// the module's language, not the LANG of the process.
QLocale localeForLanguage(int language);

}  // namespace platform::i18n
