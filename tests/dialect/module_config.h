#pragma once
#include "platform/db/dialect/oracle_to_sqlite.h"

namespace dialect_test {

// The server routines and session-private tables that the module's SQL names.
inline platform::db::dialect::OracleToSqlite::Config moduleConfig() {
    return {{"dorvel.pkg_dorvel.get_empresa", "dorvel.pkg_dorvel.set_empresa", "dorvel.permissao_empresa",
             "dorvel.set_nls_parameters", "dorvel.pkg_erro.mensagem_erro",
             "dorvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
             "dorvel_fis.pkg_inconsistencia_contabil.zera_inconsistencia"},
            {"dorvel.dorvel_session", "dorvel_fis.inconsistencia_contabilizacao"}};
}

}  // namespace dialect_test
