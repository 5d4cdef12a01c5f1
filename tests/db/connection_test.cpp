#include "test_database.h"

#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/handle_registry.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace platform::db;
using testsupport::HostConnection;
using testsupport::TestDatabase;

namespace {
std::string errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& e) {
        return e.what();
    }
    return "";
}
}  // namespace

TEST(ConnectionStates, OwnSessionOpensWithTheRightPasswordOnly) {
    TestDatabase db;
    Connection conn("Data_Base");
    EXPECT_EQ(conn.state(), Connection::State::Closed);
    auto params = db.loginParameters();
    params.set("PASSWORD", "wrong");
    conn.setParams(params);
    EXPECT_NE(errorOf([&] { conn.openOwn(); }).find("invalid username/password"), std::string::npos);
    EXPECT_EQ(conn.state(), Connection::State::Closed);

    conn.setParams(db.loginParameters());
    conn.openOwn();
    EXPECT_EQ(conn.state(), Connection::State::Own);
    EXPECT_NE(conn.handle(), 0u);
    EXPECT_NE(errorOf([&] { conn.setParams({}); }).find("só podem ser alterados enquanto ele não está conectado"),
              std::string::npos);
    conn.close();
    EXPECT_EQ(conn.state(), Connection::State::Closed);
}

TEST(ConnectionStates, MissingFolderIsAClearError) {
    Connection conn("Data_Base");
    ParameterList params;
    params.set("SERVER NAME", "/nonexistent/folder");
    conn.setParams(params);
    EXPECT_NE(errorOf([&] { conn.openOwn(); }).find("não é uma pasta de banco de dados embutido"), std::string::npos);
}

TEST(ConnectionStates, FirstQueryOpensAnOwnSessionAndRunsTheAfterConnectHook) {
    TestDatabase db;
    Connection conn("Data_Base");
    conn.setParams(db.loginParameters());
    int hookRuns = 0;
    conn.setAfterConnect([&](Connection&) { ++hookRuns; });
    Query q;  // alias "Data_Base" by default, any letter case
    q.setText("select user \"USER\" from dual");
    q.open();
    EXPECT_EQ(q.field("user").toString(), "TESTE");
    EXPECT_EQ(hookRuns, 1);
    EXPECT_EQ(conn.state(), Connection::State::Own);
}

TEST(HandleRegistry, AttachingChecksTheHandle) {
    TestDatabase db;
    HostConnection host(db);
    Connection module("Data_Base");
    EXPECT_NE(errorOf([&] { module.attach(123456789); }).find("Identificador de banco de dados"), std::string::npos);

    Connection otherSession("OTHER", "Session2");
    EXPECT_EQ(errorOf([&] { otherSession.attach(host.handle()); }), "Database handle owned by a different session");

    int hookRuns = 0;
    module.setAfterConnect([&](Connection&) { ++hookRuns; });
    module.attach(host.handle());
    EXPECT_EQ(module.state(), Connection::State::Attached);
    Query q("DATA_BASE");
    q.setText("select 1 um from dual");
    q.open();
    EXPECT_EQ(q.field("UM").toInt(), 1);
    EXPECT_EQ(hookRuns, 0);  // attaching never runs the hook

    const std::uintptr_t stale = host.handle();
    q.close();
    host.connection().close();
    EXPECT_NE(errorOf([&] { q.open(); }).find("foi fechada por quem a abriu"), std::string::npos);
    module.close();
    EXPECT_NE(errorOf([&] { module.attach(stale); }).find("Identificador de banco de dados"), std::string::npos);
}

TEST(HandleRegistry, AnOpenQueryKeepsTheSessionUsableUntilItIsClosed) {
    TestDatabase db;
    db.sql("INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES (4, 'D'), (5, 'E')");
    auto host = std::make_unique<HostConnection>(db);
    Connection module("Data_Base");
    module.attach(host->handle());
    Query q;
    q.setText("select codigo_empresa from dorvel_fis.empresa order by 1");
    q.open();
    host.reset();  // the host closes its connection while rows are being read
    int rows = 0;
    for (; !q.eof(); q.next()) ++rows;
    EXPECT_EQ(rows, 5);
}

TEST(QueryParameters, BindByNameWithoutCaseOneValuePerName) {
    TestDatabase db;
    HostConnection host(db, "Data_Base");
    Query q("data_base");
    q.setLines({"select razao_social from dorvel_fis.empresa",
                "where codigo_empresa = :Codigo or codigo_empresa = :CODIGO + 100",
                "/* a comment keeps its :hidden parameter */"});
    EXPECT_EQ(q.parameterNames(), (std::vector<std::string>{"Codigo", "hidden"}));
    q.bind("codigo", 2.0);
    EXPECT_NE(errorOf([&] { q.open(); }).find("Nenhum valor para o parâmetro 'hidden'"), std::string::npos);
    q.bind("HIDDEN", Value());
    q.open();
    EXPECT_EQ(q.field("RAZAO_SOCIAL").toString(), "Laticínios União S.A.");
    q.next();
    EXPECT_TRUE(q.eof());
    EXPECT_NE(errorOf([&] { q.bind("nope", 1); }).find("não encontrado"), std::string::npos);

    // changing the text keeps the values of parameters that still exist
    q.setText("select count(*) n from dorvel_fis.empresa where codigo_empresa >= :CODIGO");
    q.open();
    EXPECT_EQ(q.field("n").toInt(), 2);
}

TEST(QueryParameters, DoubledColonIsALiteralColon) {
    TestDatabase db;
    HostConnection host(db, "Data_Base");
    Query q;
    q.setText("select 'x::y' as u, 'a:b' as v /* ratio 1::2 */ from dual");
    EXPECT_TRUE(q.parameterNames().empty());
    q.open();
    EXPECT_EQ(q.field("u").toString(), "x::y");  // inside a literal nothing changes
    EXPECT_EQ(q.field("v").toString(), "a:b");
}

TEST(QueryParameters, DatesTravelAsDates) {
    TestDatabase db;
    HostConnection host(db, "Data_Base");
    Query q;
    q.setText("select :d as d, trunc(:d) as t from dual");
    const double day = platform::toDayCount(QDate(2026, 5, 17));
    q.bind("d", DateTime{day + 0.5});
    q.open();
    EXPECT_EQ(q.field("d").kind(), ValueKind::DateTime);
    EXPECT_DOUBLE_EQ(q.field("d").toDateTime().days, day + 0.5);
    EXPECT_DOUBLE_EQ(q.field("t").toDateTime().days, day);
}

TEST(SessionPrivateRows, EachSessionSeesOnlyItsOwnHandoffRows) {
    TestDatabase db;
    HostConnection a(db, "A"), b(db, "B");
    Query insert("A");
    insert.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values ('*BDE*PASSWORD', 'segredo', 1)");
    insert.execute();
    Query countB("B");
    countB.setText("select count(*) n from dorvel.dorvel_session");
    countB.open();
    EXPECT_EQ(countB.field("n").toInt(), 0);
    Query deleteB("B");
    deleteB.setText("delete dorvel.dorvel_session where name like '*BDE*%'");
    deleteB.execute();
    Query countA("A");
    countA.setText("select count(*) n from dorvel.dorvel_session");
    countA.open();
    EXPECT_EQ(countA.field("n").toInt(), 1);
}

// The engine reads a text only up to a NUL: a text holding one is refused
// (it used to make execute() run the empty rest for ever).
TEST(QueryText, NulCharacterIsRefused) {
    TestDatabase db;
    HostConnection host(db, "Data_Base");
    for (const std::string& text :
         {std::string("select 1 from dual;\0select 2 from dual", 38), std::string("select 1\0 from dual", 19)}) {
        Query q;
        q.setText(text);
        EXPECT_NE(errorOf([&] { q.execute(); }).find("caractere NUL"), std::string::npos);
        EXPECT_NE(errorOf([&] { q.open(); }).find("caractere NUL"), std::string::npos);
    }
}
