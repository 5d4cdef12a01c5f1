#pragma once
#include "platform/core/message_language.h"

#include <sqlite3.h>

#include <cstring>
#include <string>

namespace platform::db::sqlite {

inline constexpr Message kDiskWriteFailed{": a gravação no disco falhou; ele pode estar cheio",
                                          ": la escritura en el disco falló; puede estar lleno",
                                          ": writing to the disk failed; it may be full"};

// The engine's message for its last error on db, with the system's reason
// where a file operation failed: "disk I/O error" alone does not say that
// the disk is full.
inline std::string engineErrorText(sqlite3* db) {
    std::string error = sqlite3_errmsg(db);
    const int extended = sqlite3_extended_errcode(db);
    const int primary = extended & 0xff;
    const int system = sqlite3_system_errno(db);
    if (system != 0 && (primary == SQLITE_IOERR || primary == SQLITE_FULL || primary == SQLITE_CANTOPEN))
        error += std::string(": ") + std::strerror(system);
    else if (extended == SQLITE_IOERR_WRITE || extended == SQLITE_IOERR_FSYNC || extended == SQLITE_IOERR_TRUNCATE)
        error += say(kDiskWriteFailed);
    return error;
}

}  // namespace platform::db::sqlite
