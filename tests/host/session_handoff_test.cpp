/*
 * Tests LeParametrosSessao, which turns the session rows prefixed `*BDE*` into NAME=value lines
 * and deletes the rows it read. The fixture supplies the database and connection, addRow seeds the
 * table, and rowsLike counts what a call left behind.
 */
#include "test_database.h"

#include "host/session_handoff.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using platform::db::Query;
using platform::db::Value;
using testsupport::HostConnection;
using testsupport::TestDatabase;

namespace {
void addRow(const std::string& name, const Value& value, double position) {
    Query q;
    q.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:n, :v, :p)");
    q.bind("n", name);
    q.bind("v", value);
    q.bind("p", position);
    q.execute();
}

long long rowsLike(const std::string& pattern) {
    Query q;
    q.setText("select count(*) n from dorvel.dorvel_session where name like :p");
    q.bind("p", pattern);
    q.open();
    return q.field("n").toInt();
}
}  // namespace

class Handoff : public ::testing::Test {
protected:
    TestDatabase db;
    HostConnection host{db, "Data_Base"};
};

TEST_F(Handoff, BuildsTheParameterListInPositionOrderAndDeletesTheRows) {
    // Positions 3, 1, 2 make sure that neither insertion order nor name order would give the
    // expected text.
    addRow("*BDE*LANGUAGE", "2", 3);
    addRow("*BDE*SERVER NAME", "PROD", 1);
    addRow("*BDE*DEFAULT COMPANY", "3", 2);
    addRow("OTHER KEY", "kept", 0);
    EXPECT_EQ(LeParametrosSessao(), "SERVER NAME=PROD\r\nDEFAULT COMPANY=3\r\nLANGUAGE=2\r\n");
    EXPECT_EQ(rowsLike("*BDE*%"), 0);
    EXPECT_EQ(rowsLike("OTHER%"), 1);  // rows of other kinds are neither read nor deleted
}

TEST_F(Handoff, NameCleaningAndNullValues) {
    addRow("*BDE*USER NAME", "joao", 1);
    // The marker is cut wherever it occurs, not just at the front, so the name becomes AB; the
    // null value leaves nothing after the equals sign.
    addRow("*BDE*A*BDE*B", Value(), 2);
    addRow("*bde*LOWER", "x", 3);  // the prefix is matched with its letter case
    EXPECT_EQ(LeParametrosSessao(), "USER NAME=joao\r\nAB=\r\n");
    EXPECT_EQ(rowsLike("*bde*%"), 1);
}

TEST_F(Handoff, NoRowsGiveTheEmptyText) { EXPECT_EQ(LeParametrosSessao(), ""); }
