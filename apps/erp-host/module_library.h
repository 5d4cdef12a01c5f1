#pragma once
#include "host/relatorios_exports.h"

#include <string>

// The report module loaded with dlopen; unloaded when this goes away.
class ModuleLibrary {
public:
    explicit ModuleLibrary(const std::string& path);  // throws std::runtime_error with dlerror's text
    ~ModuleLibrary();
    ModuleLibrary(const ModuleLibrary&) = delete;
    ModuleLibrary& operator=(const ModuleLibrary&) = delete;

    DBSyncFunction DBSync = nullptr;
    ShowReportFunction ShowR203 = nullptr;
    LibExitFunction LibExit = nullptr;

private:
    void* handle_ = nullptr;
};
