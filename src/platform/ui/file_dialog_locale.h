#pragma once

namespace platform::ui {

// Qt's own file chooser (the export window's, and the one the print dialog
// opens for "print to file") writes sizes and dates in the locale of the
// process (LANG), whatever the module's language. Once this is called, every
// such chooser shown writes them in the default locale, which the module
// sets to its language, as the rest of its windows do. Called again, it does
// nothing; LibExit takes it away.
void localizeFileDialogs();

}  // namespace platform::ui
