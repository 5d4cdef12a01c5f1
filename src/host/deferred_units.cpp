/*
 * Keeps two lists of procedures and empties each as it runs it: initialize goes in order of
 * registration, finalize in reverse.
 */
#include "host/deferred_units.h"

#include <vector>

namespace deferred_units {
namespace {
std::vector<std::function<void()>>& initializers() {
    static std::vector<std::function<void()>> list;
    return list;
}
std::vector<std::function<void()>>& finalizers() {
    static std::vector<std::function<void()>> list;
    return list;
}
}  // namespace

void addInitializer(std::function<void()> procedure) { initializers().push_back(std::move(procedure)); }
void addFinalizer(std::function<void()> procedure) { finalizers().push_back(std::move(procedure)); }

void initialize() {
    // The list is moved out and cleared before the loop, so a procedure that registers another
    // cannot invalidate the iteration; the newcomer waits for the next call.
    auto pending = std::move(initializers());
    initializers().clear();
    for (auto& procedure : pending) procedure();
}

void finalize() {
    auto pending = std::move(finalizers());
    finalizers().clear();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)();
}

bool finalizationPending() { return !finalizers().empty(); }

}  // namespace deferred_units
