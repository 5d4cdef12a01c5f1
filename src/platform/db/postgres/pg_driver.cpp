/*
 * Recognizes PostgreSQL addresses by their form alone, without connecting, and opens sessions that
 * share the driver's setup and translator.
 */
#include "platform/db/postgres/pg_driver.h"

#include "platform/db/postgres/pg_session.h"

#include <cctype>

namespace platform::db::postgres {

// The translator reads config_, not the moved-from argument, so config_ must stay declared before
// translator_.
PgDriver::PgDriver(Config config)
        : config_(std::move(config)), translator_(dialect::OracleToPostgres::Config{config_.sessionTables}) {}

bool PgDriver::isServerAddress(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    s.remove_prefix(i);
    if (s.starts_with("postgresql://") || s.starts_with("postgres://")) return true;
    // key=value: a keyword of letters and '_', then '='.
    std::size_t k = 0;
    while (k < s.size() && (std::isalpha(static_cast<unsigned char>(s[k])) || s[k] == '_')) ++k;
    if (k == 0) return false;
    while (k < s.size() && s[k] == ' ') ++k;
    // "host = x" passes, as blanks may stand before the "="; a bare name such as "erp" does not.
    return k < s.size() && s[k] == '=';
}

bool PgDriver::accepts(std::string_view serverName) const { return isServerAddress(serverName); }

std::shared_ptr<Session> PgDriver::open(const ParameterList& params) const {
    // A missing parameter is passed on as empty text.
    return PgSession::open(params.value("SERVER NAME").value_or(""), params.value("USER NAME").value_or(""),
                           params.value("PASSWORD").value_or(""), config_.setup, translator_);
}

}  // namespace platform::db::postgres
