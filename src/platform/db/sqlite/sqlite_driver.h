#pragma once
#include "platform/db/dialect/oracle_to_sqlite.h"
#include "platform/db/driver.h"
#include "platform/db/sqlite/folder_server.h"

#include <memory>

namespace platform::db::sqlite {

// The embedded engine: SERVER NAME is an existing database folder.
class SqliteDriver : public Driver {
public:
    explicit SqliteDriver(std::shared_ptr<const FolderServer> server);

    bool accepts(std::string_view serverName) const override;
    std::shared_ptr<Session> open(const ParameterList& params) const override;

private:
    std::shared_ptr<const FolderServer> server_;
    dialect::OracleToSqlite translator_;
};

}  // namespace platform::db::sqlite
