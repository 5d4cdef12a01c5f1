#pragma once
#include "reports/r203/r203_window.h"

#include <memory>
#include <string>

namespace platform::db {
class Connection;
}

namespace bench {

// The module's connection ("Data_Base") to the demo database in `folder`,
// logged in as demo, company 1 current; and the R203 window over it, shown,
// asking for the year 2026.
std::unique_ptr<platform::db::Connection> openDemoConnection(const std::string& folder);
std::unique_ptr<TF_RRelatorioCarregamentoRastreabilidade> openYearWindow();

}  // namespace bench
