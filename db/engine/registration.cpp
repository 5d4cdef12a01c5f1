#include "db/engine/drivers.h"
#include "db/erp_database.h"

namespace dorvel {

void registerDatabaseEngines() {
    // Function statics: made once, even when the module and its host both
    // call this, and unregistered when the library is unloaded.
    static const platform::db::DriverRegistration embedded(embeddedDriver());
    static const platform::db::DriverRegistration server(serverDriver());
}

}  // namespace dorvel
