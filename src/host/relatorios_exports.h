#pragma once
// The report module's exported functions, as a host declares them.
//
// Call order: load the module (its start block runs), write the handoff rows
// for the connection into dorvel.dorvel_session, DBSync(0, handle, 0), then
// Ex_F_RRelatorioCarregamentoRastreabilidade as often as needed, LibExit()
// once, unload.
//
// The module's windows live on the host's QApplication. A host may create it
// before or after loading the module, as long as it does so before the first
// export that shows or owns a window (DBSync does); with none by then, the
// module makes its own. LibExit gives back what the module changed in the
// application (its translations, event filters, default locale, font
// substitutions) and leaves what the host changed meanwhile.
//
// Failures are C++ exceptions derived from std::exception: database failures
// are platform::db::DatabaseError (platform/db/errors.h), misuse of the
// module, such as a call after LibExit, is platform::ModuleError
// (platform/core/module_error.h). A C++ host catches them around each call.
#include <cstdint>

extern "C" {
using DBSyncFunction = void (*)(std::uintptr_t reserved, std::uintptr_t databaseHandle, std::uintptr_t reserved2);
using ShowReportFunction = void (*)(std::uintptr_t reserved, unsigned char modal);
using LibExitFunction = void (*)();
}

inline constexpr const char* kDBSyncSymbol = "DBSync";
inline constexpr const char* kShowR203Symbol = "Ex_F_RRelatorioCarregamentoRastreabilidade";
inline constexpr const char* kLibExitSymbol = "LibExit";
