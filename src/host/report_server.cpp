/*
 * Gets the session the report windows read from by asking the working session to derive a reader.
 * Two of the failures that can come back are reworded into messages that name the setting to
 * correct, chosen by their SQLSTATE. The code is carried over into the new error, so a caller can
 * still tell the cases apart without reading the text.
 */
#include "host/report_server.h"

#include "platform/core/message_language.h"
#include "platform/db/errors.h"
#include "platform/db/session.h"

namespace {

constexpr platform::Message kUnreachable{
    "O servidor de leitura dos relatórios indicado em RELATORIOS_REPORT_DB não está acessível ou não é "
    "somente leitura (réplica). Corrija o endereço ou remova a configuração para ler do servidor principal. "
    "Detalhe: %1",
    "El servidor de lectura de los informes indicado en RELATORIOS_REPORT_DB no está accesible o no es de "
    "solo lectura (réplica). Corrija la dirección o quite la configuración para leer del servidor principal. "
    "Detalle: %1",
    "The reports' read server named in RELATORIOS_REPORT_DB cannot be reached or is not read-only (a standby). "
    "Correct the address, or remove the setting to read from the main server. Detail: %1"};

constexpr platform::Message kNotAServer{
    "RELATORIOS_REPORT_DB indica um servidor de leitura para os relatórios, mas o banco de dados do módulo "
    "não é um servidor PostgreSQL. Remova a configuração.",
    "RELATORIOS_REPORT_DB indica un servidor de lectura para los informes, pero la base de datos del módulo "
    "no es un servidor PostgreSQL. Quite la configuración.",
    "RELATORIOS_REPORT_DB names a read server for the reports, but the module's database is not a PostgreSQL "
    "server. Remove the setting."};

}  // namespace

std::shared_ptr<platform::db::Session> openReportSession(platform::db::Session& origin, const std::string& reportServer,
                                                         const std::string& role, const std::string& rolePassword) {
    try {
        return origin.openReader(reportServer, role, rolePassword);
    } catch (const platform::db::DatabaseError& e) {
        // 08001 is the SQLSTATE for a connection that could not be established. The original text
        // fills %1, so the cause stays visible under the advice.
        if (e.code() == "08001") throw platform::db::DatabaseError(platform::say(kUnreachable, {e.what()}), e.code());
        if (e.code() == "0A000") throw platform::db::DatabaseError(platform::say(kNotAServer), e.code());
        // A bare throw passes the same exception object on, with its type, text and code intact.
        throw;
    }
}
