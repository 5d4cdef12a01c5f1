#pragma once
#include <functional>

// The toolkit's deferred unit start-up and finalisation inside a library.
// Units register what must run when the module starts and what must run
// before it is unloaded; the start block runs the start-up procedures before
// any window exists, LibExit runs the finalisation procedures, last
// registered first, and empties the list.
namespace deferred_units {

void addInitializer(std::function<void()> procedure);
void addFinalizer(std::function<void()> procedure);
void initialize();  // runs and forgets the start-up procedures
void finalize();    // runs the finalisation procedures, last first
bool finalizationPending();

}  // namespace deferred_units
