// DBSync and LibExit, and the module's start and end as a loaded library.
// Each report's export is generated from its folder's registration
// (module_report_exports.cpp in the build folder, see CMakeLists.txt).
#include "host/module_lifecycle.h"
#include "host/relatorios_exports.h"
#include "webservices/registration.h"

#include <dlfcn.h>

#include <cstdint>
#include <exception>
#include <iostream>
#include <utility>

namespace {
// The module's windows live in the host's application from load to LibExit,
// so the module's code must stay mapped that long even when a host unloads
// it early: the module holds a reference to itself, which LibExit gives back.
void* selfReference = nullptr;

void holdSelf() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&holdSelf), &info) && info.dli_fname)
        selfReference = dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
}

void releaseSelf() {
    if (void* reference = std::exchange(selfReference, nullptr)) dlclose(reference);
}
}  // namespace

extern "C" {

__attribute__((visibility("default"))) void DBSync(std::uintptr_t, std::uintptr_t databaseHandle, std::uintptr_t) {
    module_lifecycle::dbSync(databaseHandle);
}

__attribute__((visibility("default"))) void LibExit() {
    module_lifecycle::libExit();
    releaseSelf();
}

}  // extern "C"

namespace {
// The web-service units register their interfaces and data contracts first,
// once, before anything else of the module runs.
__attribute__((constructor(101))) void webServicesRegistered() { webservices::registerAtLoad(); }

// Runs when the library is loaded, before dlopen returns.
__attribute__((constructor)) void moduleLoaded() {
    holdSelf();
    try {
        module_lifecycle::startBlock();
    } catch (const std::exception& e) {
        std::cerr << "relatorios: the report module could not start: " << e.what() << std::endl;
    } catch (...) {
        std::cerr << "relatorios: the report module could not start" << std::endl;
    }
}

__attribute__((destructor)) void moduleUnloaded() { module_lifecycle::unload(); }
}  // namespace
