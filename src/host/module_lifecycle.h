#pragma once
#include <cstdint>

namespace module_reports {
struct ModuleReport;
}

// What the module does for its exports (DBSync, each report's, LibExit), and at
// load and unload.
// Each export refuses (platform::ModuleError) a call from a thread that is
// not the application object's.
namespace module_lifecycle {

// StartFailed: the start block stopped part way; LibExit releases what it
// had created.
enum class State { NotLoaded, StartFailed, Loaded, Synchronised, Released };
State state();

// Start block: the toolkit's deferred start-up, the shared windows (hidden)
// and the data module, in that order, all owned by the application object;
// the default short date format "dd/mm/yyyy". With no application object in
// the process yet, the windows and the data module wait for the first
// export, which uses the host's application object if it has made one by
// then and makes the module's own otherwise.
void startBlock();

// Adopts the host's connection: error dialog as the application-level error
// handler, Database1 attached to the handle, handed-over parameters taken
// over, language selected.
void dbSync(std::uintptr_t databaseHandle);

// Creates the report's window and shows it, modally or not; the export that
// opens it names the call in a refusal.
void showReport(const module_reports::ModuleReport& report, bool modal);

// Releases the shared instances in creation order, runs the toolkit's
// deferred finalisation, then gives the host's application back as it was
// (platform::application_changes). After a failed start it releases whatever
// the start block had created. Windows are left alone when the host's
// application object is already gone: nothing can destroy them safely any
// more.
void libExit();

// At unload or process exit: when LibExit was never called, complains on
// standard error and abandons what is left. Nothing is torn down here: Qt
// and SQLite may already be half gone.
void unload();

}  // namespace module_lifecycle
