/*
 * Builds two PL/SQL blocks as text and runs each as a statement on a Query that lives only for
 * that call.
 */
#include "errors/accounting_blocks.h"

#include "platform/db/query.h"

namespace errors {

namespace {
void executeBlock(const std::string& block) {
    platform::db::Query query;
    query.clear();
    query.addLine(block);
    query.execute();
}
}  // namespace

std::string recordInconsistenciesBlock() {
    // The leading blanks matter: the pieces join into one line, and without them BEGIN would run
    // into the package name.
    return std::string("BEGIN") + "  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;" + "END;";
}

std::string clearInconsistenciesBlock() {
    return std::string("BEGIN") + "  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;" +
           "  DELETE DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;" + "END;";
}

void recordInconsistencies() { executeBlock(recordInconsistenciesBlock()); }
void clearInconsistencies() { executeBlock(clearInconsistenciesBlock()); }

}  // namespace errors
