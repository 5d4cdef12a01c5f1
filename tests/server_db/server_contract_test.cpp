// The host database contract on the PostgreSQL server against the embedded
// engine: the role's password checked by the server and the role alone
// reading the ERP's tables, the server routines, session-private tables and
// the translation of the server's errors, all as the module meets them.
#include "server_fixture.h"

#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "reports/r203/r203_query.h"

#include <gtest/gtest.h>
#include <libpq-fe.h>

#include <fstream>
#include <iterator>

using namespace platform::db;
using testsupport::DemoOnBothEngines;
using testsupport::errorOf;
using testsupport::loginAs;
using testsupport::PgServer;
using testsupport::roleLoginOf;
using testsupport::Rows;
using testsupport::stateOf;

namespace {

// Reads the whole result on whichever engine alias stands for. A DatabaseError is not caught here,
// so a statement that fails ends the test with an exception, where errorOf would turn it into
// text.
Rows rowsOf(const std::string& alias, const std::string& sql) {
    Query q(alias);
    q.setText(sql);
    q.open();
    return testsupport::readAll(q);
}

using ServerContract = testsupport::DemoSuite<1500, 3>;

TEST_F(ServerContract, TheRolePasswordIsCheckedByTheServerAndOnlyTheRoleReadsTheTables) {
    // Both connections are opened with a bare openOwn instead of demo_->connect, whose handler
    // would take the role at once. The session therefore starts as the person alone, which the
    // refusals below depend on.
    Connection server("PG_ROLE");
    server.setParams(demo_->serverLogin());
    server.openOwn();
    Connection embedded("EMB_ROLE");
    embedded.setParams(demo_->embeddedLogin());
    embedded.openOwn();

    // 42501 is PostgreSQL's code for insufficient privilege. It shows that the table was found and
    // refused, since a missing table would carry another code.
    const std::string denied = errorOf("PG_ROLE", "select count(*) from dorvel_ven.pedido");
    EXPECT_NE(denied.find("SQLSTATE 42501"), std::string::npos) << denied;
    // The same refusals, word for word, on both engines.
    for (const char* alias : {"PG_ROLE", "EMB_ROLE"}) {
        // Compared as a prefix: each error is cut to the length of the expected text, so whatever
        // an engine adds after the message does not count. An error shorter than the prefix, the
        // empty one of a success included, still fails the comparison.
        const std::string wrong = "ORA-01979: senha ausente ou inválida para a função 'DORVEL_USER'";
        const std::string unknown = "ORA-01919: a função 'OUTRO_PAPEL' não existe";
        EXPECT_EQ(
            errorOf(alias, "SET ROLE DORVEL_USER IDENTIFIED BY " + demo_->rolePassword() + "X").substr(0, wrong.size()),
            wrong)
            << alias;
        // The right secret goes with the unknown name, so the refusal can only be about the name.
        EXPECT_EQ(
            errorOf(alias, "SET ROLE OUTRO_PAPEL IDENTIFIED BY " + demo_->rolePassword()).substr(0, unknown.size()),
            unknown)
            << alias;
    }
    // Asked again after both refusals and before the right secret is given, so a refused attempt
    // that still opened the tables would show here.
    EXPECT_NE(errorOf("PG_ROLE", "select count(*) from dorvel_ven.pedido"), "") << "a refused role is not taken";
    EXPECT_EQ(errorOf("PG_ROLE", "SET ROLE DORVEL_USER IDENTIFIED BY " + demo_->rolePassword()), "");
    EXPECT_EQ(rowsOf("PG_ROLE", "select count(*) n from dorvel_ven.pedido"),
              rowsOf("EMB_ROLE", "select count(*) n from dorvel_ven.pedido"));

    // Without the role's secret the user cannot take the role on at all.
    const auto raw = loginAs(demo_->server(), "demo", demo_->password());
    // A plain libpq session speaks to the server without the module's handling of IDENTIFIED BY.
    // PostgreSQL lets a login SET ROLE only to a role it is a member of, hence 42501 even for a
    // person who knows the role's login name.
    EXPECT_EQ(stateOf(raw, "SET ROLE " + roleLoginOf(demo_->server())), "42501");
}

// The role's secret and the person's password never travel to the server:
// not as statement text, not in a bound value, not in an error. Read in the server's log with every
// statement logged, with its duration and its parameters, for a right, a
// wrong and an unknown role's secret.
TEST_F(ServerContract, TheRoleSecretReachesNeitherTheServersLogNorItsErrors) {
    // The pointer needs no check: demo_ is built only when find returns a cluster, and SetUp skips
    // the test when demo_ is null.
    const PgServer& cluster = *PgServer::find();
    const std::string database = demo_->server().name();
    // Settings made with ALTER DATABASE apply to sessions that start afterwards, so this has to
    // run before PG_LOGGED opens. A minimum duration of 0 logs the duration of each completed
    // statement.
    cluster.exec("postgres", "ALTER DATABASE " + database + " SET log_statement = 'all'; ALTER DATABASE " + database +
                                 " SET log_min_duration_statement = 0");
    const std::string secret = demo_->rolePassword();
    // Differs from the secret in its first character whatever that character is.
    const std::string wrongSecret = (secret.front() == 'W' ? "X" : "W") + secret.substr(1);
    std::vector<std::string> errors;
    {
        // The block closes the logged session before the settings are reset and the log is read.
        Connection logged("PG_LOGGED");
        logged.setParams(demo_->serverLogin());
        logged.openOwn();
        // The refusals are only collected here and judged after the reset, so the ASSERT that may
        // end the test early cannot leave the database logging everything.
        errors.push_back(errorOf("PG_LOGGED", "SET ROLE DORVEL_USER IDENTIFIED BY " + wrongSecret));
        errors.push_back(errorOf("PG_LOGGED", "SET ROLE OUTRO_PAPEL IDENTIFIED BY " + secret));
        EXPECT_EQ(errorOf("PG_LOGGED", "SET ROLE DORVEL_USER IDENTIFIED BY " + secret), "");
        EXPECT_FALSE(rowsOf("PG_LOGGED", "select count(*) n from dorvel_ven.pedido").empty());
    }
    cluster.exec("postgres", "ALTER DATABASE " + database + " RESET log_statement; ALTER DATABASE " + database +
                                 " RESET log_min_duration_statement");
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("ORA-01979"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("ORA-01919"), std::string::npos) << errors[1];
    for (const std::string& error : errors) {
        // The search leaves out the first character because the right and the wrong secret share
        // the rest: from "kabc" the wrong one is "Wabc", from "Wabc" it is "Xabc", and "abc" finds
        // either of them.
        EXPECT_EQ(error.find(secret.substr(1)), std::string::npos) << error;
    }

    std::ifstream in(cluster.logFile());
    ASSERT_TRUE(in) << cluster.logFile();
    const std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // These two checks prove that logging was really on. Without them the searches for the secrets
    // below would also pass on an empty log.
    EXPECT_NE(log.find("papel_login"), std::string::npos) << "the session's statements are in the log";
    EXPECT_NE(log.find("duration:"), std::string::npos);
    EXPECT_EQ(log.find(secret.substr(1)), std::string::npos) << "the role's secret is in the server's log";
    EXPECT_EQ(log.find(demo_->password()), std::string::npos) << "the person's password is in the server's log";
}

TEST_F(ServerContract, ServerRoutinesAnswerAsOnTheEmbeddedEngine) {
    // Company 2 on both sides, not connect's default of 1, so a routine that ignores the company
    // set for the session can be told from one that uses it.
    auto server = demo_->connect("PG_ROUTINES", demo_->serverLogin(), 2);
    auto embedded = demo_->connect("EMB_ROUTINES", demo_->embeddedLogin(), 2);
    // The embedded engine's answer is the expected value for each text. The cases include edges: a
    // null company, an error of two lines and a message without an ORA code. The query over
    // several companies is ordered because rows are compared by position.
    const std::string texts[] = {
        "select user \"USER\" from dual",
        "select DORVEL.PKG_DORVEL.GET_EMPRESA EMPRESA from dual",
        "select DORVEL.PERMISSAO_EMPRESA(1) a, DORVEL.PERMISSAO_EMPRESA(4) b, DORVEL.PERMISSAO_EMPRESA(null) c from "
        "dual",
        "select dorvel.pkg_erro.mensagem_erro('ORA-00942: table or view does not exist') m from dual",
        "select dorvel.pkg_erro.mensagem_erro('ORA-20001: Cliente bloqueado\nORA-06512: at line 1') m from dual",
        "select dorvel.pkg_erro.mensagem_erro('sem tradução') m from dual",
        "select codigo_empresa, nvl(nome_fantasia, 'x') || ' - ' || cidade nome, decode(uf, 'SP', 1, 'PR', 2, 0) d "
        "from dorvel_fis.empresa order by 1",
        "select to_char(12.5) a, to_char(0.25) b, to_char(7) c, to_char(3, '09') d from dual",
    };
    for (const std::string& text : texts) EXPECT_EQ(rowsOf("PG_ROUTINES", text), rowsOf("EMB_ROUTINES", text)) << text;

    // The company query of the report itself, taken from its own lines, so a change to that text
    // is tried on both engines here.
    Query server_company("PG_ROUTINES"), embedded_company("EMB_ROUTINES");
    server_company.setLines(R203EmpresaQueryLines());
    embedded_company.setLines(R203EmpresaQueryLines());
    server_company.open();
    embedded_company.open();
    EXPECT_EQ(testsupport::readAll(server_company), testsupport::readAll(embedded_company));
}

TEST_F(ServerContract, SessionTablesArePrivateToTheSession) {
    // Both sessions use the same login and are open together, so a difference between them comes
    // from the session and not from the user.
    auto first = demo_->connect("PG_FIRST", demo_->serverLogin());
    auto second = demo_->connect("PG_SECOND", demo_->serverLogin());
    Query insert("PG_FIRST");
    insert.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:name, :value, 1)");
    insert.bind("name", "*BDE*LANGUAGE");
    insert.bind("value", "2");
    insert.execute();
    // In LIKE the asterisks are ordinary characters and only the percent sign is a wildcard, so
    // this counts names that begin with *BDE*.
    const std::string count = "select count(*) n from dorvel.dorvel_session where name like '*BDE*%'";
    EXPECT_EQ(rowsOf("PG_FIRST", count), (Rows{{Value(std::int64_t(1))}}));
    EXPECT_EQ(rowsOf("PG_SECOND", count), (Rows{{Value(std::int64_t(0))}}));
    // PostgreSQL's own grammar requires FROM after delete, so success here also shows that the
    // Oracle form is accepted through the module.
    EXPECT_EQ(errorOf("PG_FIRST", "delete dorvel.dorvel_session where name like '*BDE*%'"), "");
    EXPECT_EQ(rowsOf("PG_FIRST", count), (Rows{{Value(std::int64_t(0))}}));
}

// A host may write its handoff before it enables the module's role, which
// on the server moves the session to the role's own connection: the rows go
// with it, as they stay on the embedded engine, and stay private; a refused
// role leaves them where they are.
TEST_F(ServerContract, HandoffRowsWrittenBeforeTheRoleGoOnWithTheSession) {
    // The four n_value numbers are distinct (1, 2, 2.5 and 4), so the order is fixed and the lists
    // can be compared directly.
    const std::string rows = "select name, c_value, n_value from dorvel.dorvel_session order by n_value";
    Rows before;
    for (const auto& [alias, login] :
         {std::pair{"PG_HOST", demo_->serverLogin()}, std::pair{"EMB_HOST", demo_->embeddedLogin()}}) {
        // Opened without connect, so the rows are written while the session does not yet have the
        // role.
        Connection host(alias);
        host.setParams(login);
        host.openOwn();
        Query insert(alias);
        insert.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:name, :value, :n)");
        // Values a careless copy would damage: a null, a text with a line break and an equals
        // sign, a fraction, and a name outside the *BDE* prefix. Losing or changing one of them
        // makes the lists differ.
        const std::tuple<const char*, Value, double> handoff[] = {
            {"*BDE*SERVER NAME", Value("PROD"), 1},
            {"*BDE*USER NAME", Value(), 2},
            {"*BDE*LANGUAGE", Value("2\r\nX=y"), 2.5},
            {"OUTRA", Value("fica"), 4},
        };
        for (const auto& [name, value, n] : handoff) {
            insert.bind("name", name);
            insert.bind("value", value);
            insert.bind("n", n);
            insert.execute();
        }
        before = rowsOf(alias, rows);
        // Without this check, the comparisons below would also hold between two empty lists.
        ASSERT_EQ(before.size(), 4u) << alias;
        EXPECT_NE(errorOf(alias, "SET ROLE DORVEL_USER IDENTIFIED BY " + demo_->rolePassword() + "X"), "");
        EXPECT_EQ(rowsOf(alias, rows), before) << alias << ": a refused role";
        EXPECT_EQ(errorOf(alias, "SET ROLE DORVEL_USER IDENTIFIED BY " + demo_->rolePassword()), "");
        // Reading an ERP table shows that the role is in force before the rows are compared again.
        EXPECT_EQ(errorOf(alias, "select count(*) from dorvel_ven.pedido"), "") << alias << " has not the role";
        EXPECT_EQ(rowsOf(alias, rows), before) << alias;
        auto other = demo_->connect("PG_OTHER", demo_->serverLogin());
        EXPECT_EQ(rowsOf("PG_OTHER", rows), Rows{}) << "another session sees the rows";
    }
}

TEST_F(ServerContract, TheRoleReadsTheErpsTablesAndWritesNone) {
    auto server = demo_->connect("PG_READER", demo_->serverLogin());
    // A read that succeeds first shows the role is enabled, so the refusals below concern writing
    // and not a missing role.
    EXPECT_EQ(errorOf("PG_READER", "select count(*) from dorvel_fis.empresa"), "");
    for (const char* statement :
         {"insert into dorvel_fis.empresa (codigo_empresa, razao_social) values (98, 'x')",
          "update dorvel_ven.romaneio set situacao = situacao", "delete from dorvel_pcp.lote_entrada"}) {
        const std::string error = errorOf("PG_READER", statement);
        EXPECT_NE(error.find("SQLSTATE 42501"), std::string::npos) << statement << ": " << error;
    }
}

TEST_F(ServerContract, ServerErrorsReachTheUserTranslatedAsOnTheEmbeddedEngine) {
    // The errors of writes, where a site lets the module's role write.
    const std::string login = roleLoginOf(demo_->server());
    // Without this grant both inserts would stop at 42501 and never reach the duplicate key or the
    // missing value they are meant to provoke.
    demo_->server().exec("GRANT INSERT ON dorvel_fis.empresa TO " + login);
    auto server = demo_->connect("PG_ERRORS", demo_->serverLogin());
    auto embedded = demo_->connect("EMB_ERRORS", demo_->embeddedLogin());
    // A missing table, a missing column, a repeated company 1 and a company without its
    // razao_social.
    const std::string statements[] = {
        "select * from dorvel_ven.nao_existe",
        "select coluna_que_nao_existe from dorvel_fis.empresa",
        "insert into dorvel_fis.empresa (codigo_empresa, razao_social) values (1, 'repetida')",
        "insert into dorvel_fis.empresa (codigo_empresa) values (99)",
    };
    for (const std::string& statement : statements) {
        std::string translations[2];
        int k = 0;
        for (const char* alias : {"PG_ERRORS", "EMB_ERRORS"}) {
            const std::string error = errorOf(alias, statement);
            ASSERT_NE(error, "") << alias << ": " << statement;
            // The engines may word the raw error differently, so only its translation is compared.
            // The error is bound and not pasted into the statement because it can hold quotes and
            // line breaks.
            Query q(alias);
            q.setText("select dorvel.pkg_erro.mensagem_erro(:texto) m from dual");
            q.bind("texto", error);
            q.open();
            translations[k++] = q.field("M").toString();
        }
        // Two empty translations would be equal, so the server's must first be shown to say
        // something.
        EXPECT_NE(translations[0], "") << statement;
        EXPECT_EQ(translations[0], translations[1]) << statement;
    }
    // The demo is shared by the whole suite, and TheRoleReadsTheErpsTablesAndWritesNone expects an
    // insert into this table to be refused.
    demo_->server().exec("REVOKE INSERT ON dorvel_fis.empresa FROM " + login);
}

}  // namespace
