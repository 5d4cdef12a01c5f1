#pragma once
// The two engines of the ERP's database, as the database layer's drivers.

#include "platform/db/driver.h"

#include <memory>

namespace dorvel {

// A database folder: its schema files, users and server logic behind the
// SQLite engine.
std::unique_ptr<platform::db::Driver> embeddedDriver();
// A PostgreSQL database holding the host database contract (db/postgres).
std::unique_ptr<platform::db::Driver> serverDriver();

}  // namespace dorvel
