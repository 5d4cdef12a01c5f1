#pragma once
#include <cstdint>

// What the module does for its three exports, and at load and unload.
namespace module_lifecycle {

enum class State { NotLoaded, Loaded, Synchronised, Released };
State state();

// Start block: the toolkit's deferred start-up, the shared windows (hidden)
// and the data module, in that order, all owned by the module's application
// object; the default short date format "dd/mm/yyyy".
void startBlock();

// Adopts the host's connection: error dialog as the application-level error
// handler, Database1 attached to the handle, handed-over parameters taken
// over, language selected.
void dbSync(std::uintptr_t databaseHandle);

// Creates an R203 window and shows it, modally or not.
void showR203(bool modal);

// Releases the shared instances in creation order, then runs the toolkit's
// deferred finalisation.
void libExit();

// At unload: complains on standard error when LibExit was never called.
void unload();

}  // namespace module_lifecycle
