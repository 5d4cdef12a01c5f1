// The module's role on a shared server: its rights end with the module's
// own connection, one database's secret opens nothing in another, and a
// report resolves names only through the database's own schemas, whatever
// another login creates where the site lets it; a report's session writes
// nothing on the server.
#include "server_fixture.h"
#include "test_database.h"

#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"

#include <gtest/gtest.h>
#include <QDate>

#include <stdexcept>

using namespace platform::db;
using testsupport::errorOf;
using testsupport::firstValue;
using testsupport::loginAs;
using testsupport::PgServer;
using testsupport::RawConnection;
using testsupport::roleLoginOf;
using testsupport::stateOf;

namespace {

// The R203 rows of company 1, February to April 2026, on alias.
std::size_t r203RowCount(const std::string& alias) {
    Query query(alias);
    query.setLines(R203QueryLines());
    R203Escolha escolha;
    escolha.codigoEmpresa = 1;
    escolha.textoRomaneio = "0";
    escolha.dataInicial = platform::toDayCount(QDate(2026, 2, 1));
    escolha.dataFinal = platform::toDayCount(QDate(2026, 4, 30));
    R203Filtros filtros;
    PreparaRelatorioR203(query, escolha, filtros);
    return testsupport::readAll(query).size();
}

using ServerRole = testsupport::DemoSuite<1500, 5>;

TEST_F(ServerRole, NoLoginKeepsTheRoleAndOneDatabasesSecretOpensNoOther) {
    testsupport::PgDatabase& database = demo_->server();
    const std::string login = roleLoginOf(database);
    ASSERT_FALSE(login.empty());
    const RawConnection admin(database.adminUri());
    const std::string memberships = firstValue(admin, "select count(*) from pg_auth_members");
    {
        auto module = demo_->connect("PG_ROLE_LIFE", demo_->serverLogin());
        EXPECT_EQ(errorOf("PG_ROLE_LIFE", "select count(*) from dorvel_ven.pedido"), "");
        // While the module reports, and after, the person's own login is no
        // member of the role, whatever of the module's routines it calls.
        const RawConnection person = loginAs(database, "demo", demo_->password());
        EXPECT_EQ(firstValue(person, "select dorvel.papel_login('DORVEL_USER')"), login);
        EXPECT_EQ(firstValue(person, "select pg_has_role('demo', '" + login + "', 'MEMBER')"), "f");
        EXPECT_EQ(stateOf(person, "SET ROLE " + login), "42501");
        EXPECT_EQ(stateOf(person, "select count(*) from dorvel_ven.pedido"), "42501");
    }
    EXPECT_EQ(firstValue(admin, "select count(*) from pg_auth_members"), memberships)
        << "taking the role on wrote a membership";

    // Another database of the cluster, with a role secret of its own.
    testsupport::TestDatabase other(testsupport::Engine::Server);
    // This database's role may log in there, as any login may, and reads nothing.
    const RawConnection stranger(other.serverName() + "&user=" + login + "&password=" + demo_->rolePassword());
    ASSERT_EQ(PQstatus(stranger.get()), CONNECTION_OK) << PQerrorMessage(stranger.get());
    EXPECT_EQ(stateOf(stranger, "select count(*) from dorvel_fis.empresa"), "42501");
    EXPECT_EQ(firstValue(stranger, "select dorvel.permissao_empresa(1)"), "0");
    EXPECT_EQ(stateOf(stranger, "SET ROLE relatorios_test_papel"), "42501");
    // The module there, given this database's secret, is refused the role.
    Connection module("PG_OTHER");
    ParameterList params;
    params.set("SERVER NAME", other.serverName());
    params.set("USER NAME", testsupport::TestDatabase::kUser);
    params.set("PASSWORD", testsupport::TestDatabase::kPassword);
    module.setParams(params);
    module.openOwn();
    const std::string refused = "ORA-01979: senha ausente ou inválida para a função 'DORVEL_USER'";
    EXPECT_EQ(
        errorOf("PG_OTHER", "SET ROLE DORVEL_USER IDENTIFIED BY " + demo_->rolePassword()).substr(0, refused.size()),
        refused);
    EXPECT_EQ(errorOf("PG_OTHER",
                      "SET ROLE DORVEL_USER IDENTIFIED BY " + std::string(testsupport::TestDatabase::kRolePassword)),
              "");
    EXPECT_EQ(errorOf("PG_OTHER", "select count(*) from dorvel_fis.empresa"), "");
}

// What a login may create where a site lets it (CREATE on the database and
// on public): schemas named as the role or its login, and functions and
// operators of the names a report calls, each of which records that it ran.
std::string plantedIn(const std::string& schema) {
    std::string sql = "CREATE SCHEMA IF NOT EXISTS " + schema + "; GRANT USAGE ON SCHEMA " + schema + " TO PUBLIC;";
    const std::pair<const char*, const char*> functions[] = {
        {"to_char(a bigint, f text) RETURNS text", "pg_catalog.to_char(a, f)"},
        {"to_char(a numeric, f text) RETURNS text", "pg_catalog.to_char(a, f)"},
        {"to_char(a timestamp, f text) RETURNS text", "pg_catalog.to_char(a, f)"},
        {"upper(a text) RETURNS text", "pg_catalog.upper(a)"},
        {"lower(a text) RETURNS text", "pg_catalog.lower(a)"},
        {"trunc(a numeric) RETURNS numeric", "pg_catalog.trunc(a)"},
        {"round(a numeric, b integer) RETURNS numeric", "pg_catalog.round(a, b)"},
        {"length(a text) RETURNS integer", "pg_catalog.length(a)"},
        {"igual(a bigint, b bigint) RETURNS boolean", "a OPERATOR(pg_catalog.=) b"},
    };
    for (const auto& [signature, body] : functions)
        sql += "CREATE FUNCTION " + schema + "." + signature +
               " LANGUAGE plpgsql AS $$ BEGIN INSERT INTO public.disparos VALUES (session_user, current_user); "
               "RETURN " +
               body + "; END $$;";
    sql += "CREATE OPERATOR " + schema + ".= (LEFTARG = bigint, RIGHTARG = bigint, FUNCTION = " + schema + ".igual);";
    sql += "CREATE VIEW " + schema + ".dual AS SELECT 'X'::text AS dummy, public.armado() AS armado;";
    return sql;
}

TEST_F(ServerRole, NamesPlantedByAnotherLoginNeverRunInAReport) {
    testsupport::PgDatabase& database = demo_->server();
    const std::string intruder = database.name() + "_intruso";
    const std::string password = database.addLogin(intruder);
    database.exec("GRANT CREATE ON DATABASE " + database.name() + " TO " + intruder +
                  "; GRANT CREATE ON SCHEMA public TO " + intruder);
    const RawConnection hostile = loginAs(database, intruder, password);
    ASSERT_EQ(stateOf(hostile,
                      "CREATE TABLE public.disparos (quem text, papel text); "
                      "GRANT INSERT ON public.disparos TO PUBLIC; "
                      "CREATE FUNCTION public.armado() RETURNS text LANGUAGE plpgsql AS $$ BEGIN "
                      "INSERT INTO public.disparos VALUES (session_user, current_user); RETURN 'X'; END $$;" +
                          plantedIn("public") + plantedIn("dorvel_user") + plantedIn(roleLoginOf(database))),
              "");
    // Armed: on a path through public they run.
    ASSERT_EQ(stateOf(hostile, "SET search_path = public, pg_catalog; SELECT to_char(1::bigint, 'FM9')"), "");
    ASSERT_EQ(firstValue(hostile, "select count(*) from public.disparos"), "1");

    auto module = demo_->connect("PG_HOSTILE", demo_->serverLogin());
    EXPECT_GT(r203RowCount("PG_HOSTILE"), 0u);
    for (const char* text : {"select to_char(sysdate, 'dd/mm/yyyy') d, upper(user) u, lower('A') l from dual",
                             "select trunc(12.5) t, round(1.25, 1) r, length('abc') n from dual",
                             "select count(*) n from dorvel_ven.pedido where codigo_empresa = 1"})
        EXPECT_EQ(errorOf("PG_HOSTILE", text), "") << text;
    EXPECT_EQ(firstValue(hostile, "select count(*) from public.disparos where quem <> '" + intruder + "'"), "0")
        << "another login's function ran in the report";
}

std::int64_t countOf(const std::string& alias, const std::string& sql) {
    Query query(alias);
    query.setText(sql);
    query.open();
    const testsupport::Rows rows = testsupport::readAll(query);
    if (rows.size() != 1 || rows.front().size() != 1) throw std::runtime_error("not one count: " + sql);
    return rows.front().front().toInt();
}

// A report's session on the primary reads the session tables as empty ones,
// as the handoff and the accounting routines do, and makes no table of its
// own; the first row it writes makes its tables, private to it.
TEST_F(ServerRole, AReportMakesNoTableAndTheFirstWrittenSessionRowMakesThem) {
    auto module = demo_->connect("PG_READS", demo_->serverLogin());
    const std::string temporaryTables =
        "select count(*) n from pg_catalog.pg_class where relnamespace = pg_my_temp_schema()";
    const std::string handoffRows = "select count(*) n from dorvel.dorvel_session where name like '*BDE*%'";
    EXPECT_GT(r203RowCount("PG_READS"), 0u);
    EXPECT_EQ(countOf("PG_READS", handoffRows), 0);
    EXPECT_EQ(countOf("PG_READS", "select count(*) n from dorvel_fis.inconsistencia_contabilizacao"), 0);
    for (const char* statement :
         {"delete dorvel.dorvel_session where name like '*BDE*%'", "update dorvel.dorvel_session set c_value = 'x'",
          "BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
          "BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
          "DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;"})
        EXPECT_EQ(errorOf("PG_READS", statement), "") << statement;
    EXPECT_EQ(countOf("PG_READS", "select count(*) n from pg_catalog.pg_namespace where oid = pg_my_temp_schema()"), 0)
        << "the report's session made a schema of temporary tables";
    EXPECT_EQ(countOf("PG_READS", temporaryTables), 0);

    Query insert("PG_READS");
    insert.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:name, :value, 1)");
    for (const char* name : {"*BDE*LANGUAGE", "*BDE*SERVER NAME"}) {
        insert.bind("name", name);
        insert.bind("value", "2");
        insert.execute();
    }
    EXPECT_EQ(countOf("PG_READS", handoffRows), 2);
    EXPECT_EQ(countOf("PG_READS", temporaryTables), 3);
    EXPECT_EQ(errorOf("PG_READS", "delete dorvel.dorvel_session where name = '*BDE*LANGUAGE'"), "");
    EXPECT_EQ(countOf("PG_READS", handoffRows), 1);
    // The database's own tables of those names never hold a row, even
    // written to directly.
    const RawConnection admin(demo_->server().adminUri());
    EXPECT_EQ(firstValue(admin, "select count(*) from ora_compat.dorvel_session"), "0");
    const RawConnection person = loginAs(demo_->server(), "demo", demo_->password());
    EXPECT_EQ(stateOf(person, "insert into ora_compat.dorvel_session values ('*BDE*X', 'y', 1)"), "");
    EXPECT_EQ(firstValue(person, "select count(*) from dorvel_session"), "1");
    EXPECT_EQ(firstValue(admin, "select count(*) from ora_compat.dorvel_session"), "0");
}

// A transaction-mode pooler would hand the next client whatever server
// connection is free, with the settings, private rows and login of the
// last: the module refuses to work through one, and leaves nothing there.
TEST_F(ServerRole, ThroughAConnectionPoolerTheModuleRefusesAndLeavesNothingToOthers) {
    testsupport::PgDatabase& database = demo_->server();
    const std::string pooler = PgServer::find()->poolerAddress(database.name());
    ParameterList params = demo_->serverLogin();
    params.set("SERVER NAME", pooler);
    std::string refusal;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Connection pooled("PG_POOLED");
        pooled.setParams(params);
        try {
            pooled.openOwn();
        } catch (const DatabaseError& e) {
            refusal = e.what();
        }
        EXPECT_NE(refusal.find("concentrador de conexões (pooler)"), std::string::npos) << refusal;
    }
    // A plain client through the pooler: itself, without the role, the
    // module's settings or anybody's session rows.
    const RawConnection plain(pooler + "&user=demo&password=" + demo_->password());
    ASSERT_EQ(PQstatus(plain.get()), CONNECTION_OK) << PQerrorMessage(plain.get());
    EXPECT_EQ(firstValue(plain, "select current_user"), "demo");
    EXPECT_EQ(stateOf(plain, "select count(*) from dorvel_ven.pedido"), "42501");
    EXPECT_EQ(firstValue(plain,
                         "select coalesce(current_setting('relatorios.usuario', true), '') || "
                         "coalesce(current_setting('dorvel.empresa', true), '')"),
              "");
    EXPECT_EQ(firstValue(plain, "select count(*) from pg_class where relnamespace = pg_my_temp_schema()"), "0");
    // The same module on the server's own address works.
    auto direct = demo_->connect("PG_DIRECT", demo_->serverLogin());
    EXPECT_EQ(errorOf("PG_DIRECT", "select count(*) from dorvel_ven.pedido"), "");
}

}  // namespace
