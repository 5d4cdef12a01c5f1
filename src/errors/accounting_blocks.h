#pragma once
#include <string>

// The server blocks around the accounting-inconsistency window: recording the
// inconsistencies of the failed accounting into the session's table
// DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO, and clearing them afterwards.
// Each runs on a fresh query on "Data_Base", released on every path; a
// database error reaches the caller.
namespace errors {

std::string recordInconsistenciesBlock();  // one line: BEGIN ... grava_inconsistencia; END;
std::string clearInconsistenciesBlock();   // one line: BEGIN ... zera_inconsistencia; DELETE ...; END;

void recordInconsistencies();
void clearInconsistencies();

}  // namespace errors
