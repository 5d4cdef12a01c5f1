#pragma once
#include "host/relatorios_exports.h"

#include <dlfcn.h>

namespace testsupport {

// The leak checker looks for unreachable memory at exit, when an unloaded
// module's statics are gone with its pages: under it the module stays mapped
// after its dlclose, so what its statics still hold is seen as held.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr int kKeepModuleMapped = RTLD_NODELETE;
#else
inline constexpr int kKeepModuleMapped = 0;
#endif

// The report module loaded with dlopen, as a host loads it, with its three
// exports; null when the module or an export is missing (see dlerror()).
struct LoadedModule {
    explicit LoadedModule(const char* path) : handle(dlopen(path, RTLD_NOW | RTLD_LOCAL | kKeepModuleMapped)) {}
    void* handle;
    DBSyncFunction DBSync = handle ? reinterpret_cast<DBSyncFunction>(dlsym(handle, kDBSyncSymbol)) : nullptr;
    ShowReportFunction ShowR203 =
        handle ? reinterpret_cast<ShowReportFunction>(dlsym(handle, kShowR203Symbol)) : nullptr;
    LibExitFunction LibExit = handle ? reinterpret_cast<LibExitFunction>(dlsym(handle, kLibExitSymbol)) : nullptr;
    void unload() {
        if (handle) dlclose(handle);
        handle = nullptr;
    }
};

}  // namespace testsupport
