#pragma once
#include <memory>
#include <string>

namespace platform::db {
class Session;
}

// The setting that names the read-only server (a hot standby) a site keeps
// its reports on: a libpq address such as
// "postgresql:///erp?host=standby.example&target_session_attrs=standby".
inline constexpr const char* kReportServerSetting = "RELATORIOS_REPORT_DB";

// A session for the reports' reads on reportServer, derived from origin (the
// session the module works on): the module's role authenticated there with
// its password, for origin's person, company and date format. Throws a
// DatabaseError in the module's language naming the setting when no
// read-only server answers there or origin's engine has no such servers.
std::shared_ptr<platform::db::Session> openReportSession(platform::db::Session& origin, const std::string& reportServer,
                                                         const std::string& role, const std::string& rolePassword);
