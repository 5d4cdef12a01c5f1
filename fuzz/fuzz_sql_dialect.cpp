// The dialect adapter, both targets: every rewrite pass over any text. A text it cannot
// carry over is refused with a DialectError, never a crash or a hang.
#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/dialect/oracle_to_sqlite.h"

#include <cstdint>
#include <string>

namespace {
const platform::db::dialect::OracleToSqlite& translator() {
    static const platform::db::dialect::OracleToSqlite instance({
        {"dorvel.pkg_dorvel.get_empresa", "dorvel.pkg_dorvel.set_empresa", "dorvel.permissao_empresa",
         "dorvel.set_nls_parameters", "dorvel.pkg_erro.mensagem_erro",
         "dorvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia"},
        {"dorvel.dorvel_session", "dorvel_fis.inconsistencia_contabilizacao"},
    });
    return instance;
}

const platform::db::dialect::OracleToPostgres& serverTranslator() {
    static const platform::db::dialect::OracleToPostgres instance({{"dorvel.dorvel_session"}});
    return instance;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view sql(reinterpret_cast<const char*>(data), size);
    try {
        translator().translate(sql);
    } catch (const platform::db::dialect::DialectError&) {}
    try {
        serverTranslator().translate(sql);
    } catch (const platform::db::dialect::DialectError&) {}
    return 0;
}
