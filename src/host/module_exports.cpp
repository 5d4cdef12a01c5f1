// The module's three exports and its start and end as a loaded library.
#include "host/module_lifecycle.h"
#include "host/relatorios_exports.h"
#include "webservices/registration.h"

#include <cstdint>
#include <exception>
#include <iostream>

extern "C" {

__attribute__((visibility("default"))) void DBSync(std::uintptr_t, std::uintptr_t databaseHandle, std::uintptr_t) {
    module_lifecycle::dbSync(databaseHandle);
}

__attribute__((visibility("default"))) void Ex_F_RRelatorioCarregamentoRastreabilidade(std::uintptr_t,
                                                                                       unsigned char modal) {
    module_lifecycle::showR203(modal != 0);
}

__attribute__((visibility("default"))) void LibExit() { module_lifecycle::libExit(); }

}  // extern "C"

namespace {
// The web-service units register their interfaces and data contracts first,
// once, before anything else of the module runs.
__attribute__((constructor(101))) void webServicesRegistered() { webservices::registerAtLoad(); }

// Runs when the library is loaded, before dlopen returns.
__attribute__((constructor)) void moduleLoaded() {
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
