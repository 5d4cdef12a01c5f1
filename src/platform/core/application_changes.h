#pragma once
#include <functional>
#include <string>

class QLocale;

namespace platform {

// The module lives inside a host's process: it shares the host's Qt
// application object and Qt's process-wide settings. Whatever it changes
// there (an event filter or translator on the application, font
// substitutions, application fonts, the default locale, a routine run when
// the application object goes) is recorded here, with the way to put it
// back, right after the change is made. LibExit puts everything back, last
// change first: once it returns the host's application is as the host had
// it, and nothing Qt still holds leads into the module's code, which the
// host is about to unload.
//
// Only for the application's thread. A program that uses this code without
// loading the module (it owns its application) never puts anything back.
namespace application_changes {

// Records how to undo the change named `key`. A key already recorded keeps
// its first undo. An undo takes back only what the module changed: what the
// host changed since (its own locale, its own font substitutions) stays.
void record(const std::string& key, std::function<void()> undo);
bool isRecorded(const std::string& key);

// Undoes every recorded change, last first, and forgets them. An undo that
// throws is reported on standard error; the others still run.
void undoAll();

// QLocale::setDefault for the module's windows; undoAll() gives the host its
// default locale back, unless the host set another one since.
void setDefaultLocale(const QLocale& locale);

}  // namespace application_changes
}  // namespace platform
