#pragma once
#include "host_options.h"
#include "platform/db/connection.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The ERP's own database session: logged in as the user, with the current
// company set, and the handoff rows the report module reads at DBSync.
class ErpSession {
public:
    explicit ErpSession(const HostOptions& options);  // throws DatabaseError with the reason

    std::uintptr_t handle() const { return connection_.handle(); }
    int company() const { return company_; }

    // Writes one "*BDE*" row per connection parameter into the session table.
    void writeHandoff();
    // Names handed over, in order (values are not kept here).
    const std::vector<std::string>& handedOverNames() const { return names_; }
    // "*BDE*" rows still waiting in the session table.
    int pendingHandoffRows();
    int currentCompany();

private:
    int firstPermittedCompany();
    int permittedCompany(int company);  // throws when the user may not see it

    HostOptions options_;
    platform::db::Connection connection_{"ERP"};
    int company_ = 0;
    std::vector<std::string> names_;
};
