#include "module_library.h"

#include <dlfcn.h>
#include <stdexcept>

namespace {
// The leak checker looks for unreachable memory at exit, when an unloaded
// module's statics are gone with its pages: under it the module stays mapped
// after its dlclose, so what its statics still hold is seen as held.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif

template <class F>
F symbol(void* handle, const char* name) {
    void* address = dlsym(handle, name);
    if (!address) throw std::runtime_error(std::string("The report module has no function ") + name);
    return reinterpret_cast<F>(address);
}
}  // namespace

ModuleLibrary::ModuleLibrary(const std::string& path) {
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL | kKeepMapped);
    if (!handle_) throw std::runtime_error("Cannot load the report module: " + std::string(dlerror()));
    try {
        DBSync = symbol<DBSyncFunction>(handle_, kDBSyncSymbol);
        ShowR203 = symbol<ShowReportFunction>(handle_, kShowR203Symbol);
        LibExit = symbol<LibExitFunction>(handle_, kLibExitSymbol);
    } catch (...) {
        dlclose(handle_);
        throw;
    }
}

ModuleLibrary::~ModuleLibrary() { dlclose(handle_); }
