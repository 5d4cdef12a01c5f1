// Parameter numbers of the server target: each statement numbers the
// parameters it uses as $1, $2, ... in order of first use; a number the
// server cannot bind is refused with the dialect's error, never another one.
#include "platform/db/dialect/dialect_error.h"
#include "platform/db/dialect/oracle_to_postgres.h"

#include <gtest/gtest.h>

using platform::db::dialect::DialectError;
using platform::db::dialect::OracleToPostgres;

TEST(ServerParameters, NumberedInOrderOfUseAndRefusedOutsideWhatTheServerBinds) {
    const OracleToPostgres translator({});
    const auto statement = translator.translate("select ?3 a, ?1 b, ?3 c from dual").statements.at(0);
    EXPECT_NE(statement.sql.find("$1"), std::string::npos) << statement.sql;
    EXPECT_NE(statement.sql.find("$2"), std::string::npos) << statement.sql;
    EXPECT_EQ(statement.sql.find("$3"), std::string::npos) << statement.sql;
    EXPECT_EQ(statement.parameters, (std::vector<int>{2, 0}));

    for (const char* sql :
         {"select ?0 from dual", "select ?65536 from dual", "select ?99999999999999999999999 from dual"}) {
        EXPECT_THROW(translator.translate(sql), DialectError) << sql;
    }
    EXPECT_NO_THROW(translator.translate("select ?65535 from dual"));
}
