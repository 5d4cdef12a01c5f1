/*
 * Sets up what the window benchmarks share: an open connection with its company chosen, then a
 * shown window with its dates filled in. Callers open the connection first and hold both results,
 * so the window is destroyed before the connection.
 */
#include "demo_window.h"

#include "db/erp_database.h"
#include "forms/dateedit/date_edit.h"
#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/testing/scripted_modal.h"

#include <QDate>

namespace bench {

std::unique_ptr<platform::db::Connection> openDemoConnection(const std::string& folder) {
    dorvel::registerDatabaseEngines();
    auto connection = std::make_unique<platform::db::Connection>("Data_Base");
    platform::db::ParameterList params;
    params.set("SERVER NAME", folder);
    params.set("USER NAME", "demo");
    params.set("PASSWORD", "demo");
    connection->setParams(params);
    connection->openOwn();
    // The company is set by a statement run in the database, so this has to follow openOwn.
    platform::db::Query company;
    company.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(1); END;");
    company.execute();
    return connection;
}

std::unique_ptr<TF_RRelatorioCarregamentoRastreabilidade> openYearWindow() {
    auto window = std::make_unique<TF_RRelatorioCarregamentoRastreabilidade>();
    window->resize(490, 214);
    platform::ui::showActive(*window);
    // Dates go in as day counts; with both ends filled, callers only have to click B_Visualiza.
    window->edtDataInicial->setDate(platform::toDayCount(QDate(2026, 1, 1)));
    window->edtDataFinal->setDate(platform::toDayCount(QDate(2026, 12, 31)));
    return window;
}

}  // namespace bench
