#pragma once
// Posting the accounting of a document, and the session's record of the
// inconsistencies that stop it.

#include "db/server/session_state.h"

#include <cstdint>
#include <string>

namespace dorvel::embedded {

// Checks the accounting of one document of the company and posts it to
// dorvel_fis.lancamento_contabil (replacing an earlier posting of the same
// document). Kind "PEDIDO": the document is the order number. Returns the
// number of ledger lines posted. When anything is missing, adds what it found
// to session.pending and throws ServerError "ORA-20100: CTB_ONLINE - ...".
int contabilizaDocumento(SessionState& session, std::int64_t empresa, const std::string& especie,
                         const std::string& documento);

// Moves the pending inconsistencies into session.inconsistencia_contabilizacao.
void gravaInconsistencias(SessionState& session);

// Forgets the pending inconsistencies and empties the session's table.
void zeraInconsistencias(SessionState& session);

}  // namespace dorvel::embedded
