// One table of Oracle-dialect texts run on both engines over the same demo
// data: each text must give the same rows, column names included, on the
// SQLite target and on the PostgreSQL target.
#include "server_fixture.h"

#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>

using namespace platform::db;
using testsupport::DemoOnBothEngines;
using testsupport::PgServer;
using testsupport::Rows;

namespace {

// Names and rows are kept apart because they are compared differently: names after folding to
// upper case, rows exactly as read.
struct Result {
    std::vector<std::string> names;
    Rows rows;
};

// Works on its own copy, so the caller's names keep their case for later use.
std::vector<std::string> upper(std::vector<std::string> names) {
    for (auto& n : names)
        for (char& c : n) c = char(std::toupper(static_cast<unsigned char>(c)));
    // The cast above is needed because std::toupper is undefined for a negative char, which a byte
    // over 127 becomes where char is signed.
    return names;
}

// Runs one text on the connection registered under alias, which must already be open. The column
// names are taken after open and before readAll walks the rows. A refused statement leaves as an
// exception, which expectSame handles for the server side.
Result run(const std::string& alias, const std::string& sql) {
    Query q(alias);
    q.setText(sql);
    q.open();
    Result r;
    for (int c = 0; c < q.fieldCount(); ++c) r.names.push_back(q.fieldName(c));
    r.rows = testsupport::readAll(q);
    return r;
}

class DialectOnBothEngines : public ::testing::Test {
protected:
    // Builds the demo data once for the suite, since filling two engines for each test would be
    // slow. Without a cluster demo_ stays null, and SetUp turns that into a skip.
    static void SetUpTestSuite() {
        if (const PgServer* server = PgServer::find()) demo_ = new DemoOnBothEngines(*server, 1000, 5);
    }
    static void TearDownTestSuite() {
        delete demo_;
        demo_ = nullptr;
    }
    void SetUp() override {
        // GTEST_SKIP returns from SetUp at once, so the connects below never dereference a null
        // demo_, and the test body does not run.
        if (!demo_) GTEST_SKIP() << "needs the tests' PostgreSQL cluster; ctest starts it";
        // The aliases are the ones run looks up by name. The connections are held as members so
        // that they stay open for the whole test.
        server_ = demo_->connect("PG_DIALECT", demo_->serverLogin());
        embedded_ = demo_->connect("EMB_DIALECT", demo_->embeddedLogin());
    }
    // Runs each text on the server first. A DatabaseError there is recorded with its text and the
    // loop moves on, so one run reports every text the server refuses. An exception from the
    // embedded engine is not caught here and ends the test.
    void expectSame(const std::vector<std::string>& texts) {
        for (const std::string& text : texts) {
            Result server, embedded;
            try {
                server = run("PG_DIALECT", text);
            } catch (const DatabaseError& e) {
                ADD_FAILURE() << "server: " << e.what() << "\n  in: " << text;
                continue;
            }
            embedded = run("EMB_DIALECT", text);
            // The server gives unquoted names in upper case, as Oracle does; the
            // embedded engine gives them as written.
            EXPECT_EQ(upper(server.names), upper(embedded.names)) << text;
            // Rows are compared in the order they were read, so a text that gives several rows
            // needs an ORDER BY that settles that order.
            EXPECT_EQ(server.rows, embedded.rows) << text;
            // Two empty results would compare as equal, so an empty one counts as a failure.
            EXPECT_FALSE(embedded.rows.empty()) << "a case that reads nothing proves little: " << text;
        }
    }
    static DemoOnBothEngines* demo_;
    std::unique_ptr<Connection> server_, embedded_;
};
DemoOnBothEngines* DialectOnBothEngines::demo_ = nullptr;

// The engines are checked against each other, not against written-out values. The texts are chosen
// where dialects part: in Oracle 7/2 is 3.5, so 100 / (7 / 2) is about 28.57, while integer
// division would give 33. Likewise 'a' || null || 'b' is 'ab' in Oracle but null in standard SQL,
// and decode(null, null, 1, 2) gives 1 because decode treats two nulls as equal.
TEST_F(DialectOnBothEngines, FunctionsAndOperators) {
    expectSame({
        "select nvl(nome_fantasia, razao_social) nome, nvl(null, 3) tres from dorvel_fis.empresa order by 1",
        "select decode(uf, 'SP', 'paulista', null, 'sem uf', 'outra') d, decode(null, null, 1, 2) n "
        "from dorvel_fis.empresa order by codigo_empresa",
        "select to_char(codigo_empresa, '09') a, to_char(codigo_empresa) b, to_char(2.50) c, to_char(0.125) d "
        "from dorvel_fis.empresa order by 1",
        "select 'a' || null || 'b' ab, null || null nada, codigo_empresa || '-' || uf cod from dorvel_fis.empresa "
        "order by 3",
        "select count(*) n from dorvel_ven.romaneio where data = trunc(data)",
        "select trunc(sysdate) - trunc(sysdate) zero, user u from dual",
        "select r.sequencial_romaneio \"Romaneio\", TRUNC(r.data) \"Data\" from dorvel_ven.romaneio r "
        "where r.situacao in ('A', 'F') and r.sequencial_romaneio < (select min(sequencial_romaneio) + 20 "
        "from dorvel_ven.romaneio) order by r.data desc, 1",
        "select razao_social from dorvel_fis.empresa where razao_social like 'F%' order by 1",
        "select count(*) n from dorvel_fis.empresa where razao_social like 'f%'",
        "select 7/2 a, codigo_empresa / 8 b, (codigo_empresa + 1) / 8 * 3 c from dorvel_fis.empresa order by 2",
        "select 100 / (7 / 2) a from dual",
    });
}

// The (+) join must keep receipts whose supplier is not found. The plain sorts on data_faturamento
// go both ways because engines differ on where nulls go: Oracle puts them last ascending and first
// descending. The data_saida case compares a date with day-first text, so it depends on how the
// session reads dates.
TEST_F(DialectOnBothEngines, JoinsWindowsAndOrdering) {
    expectSame({
        "select r.id_recepcao_produto, f.razao_social from dorvel_ven.recepcao_produto r, dorvel_mat.fornecedor f "
        "where f.id_entidade(+) = r.id_entidade order by 1",
        "select p.sequencial_romaneio, min(p.data_faturamento) over (partition by p.codigo_empresa) primeiro, "
        "max(p.data_faturamento) over (partition by p.codigo_empresa) ultimo from dorvel_ven.pedido p "
        "where p.sequencial_romaneio is not null order by 1, 2",
        "select p.data_faturamento from dorvel_ven.pedido p order by 1 desc",
        "select p.data_faturamento from dorvel_ven.pedido p order by p.data_faturamento",
        "select * from (select sequencial_romaneio, lacre_inspecao from dorvel_ven.romaneio) t "
        "where t.sequencial_romaneio between (select min(sequencial_romaneio) from dorvel_ven.romaneio) and "
        "(select min(sequencial_romaneio) + 5 from dorvel_ven.romaneio) order by 1",
        "select ro.sequencial_romaneio from dorvel_ven.romaneio ro where ro.data_saida between '01/03/2026' and "
        "'31/03/2026' order by 1",
        // Subqueries in FROM without a name of their own.
        "select count(*) n from (select sequencial_romaneio from dorvel_ven.romaneio where situacao = 'F')",
        "select * from (select codigo_empresa from dorvel_fis.empresa), (select count(*) n from dorvel_fis.empresa "
        "where codigo_empresa > 1) where codigo_empresa < 3 order by 1",
    });
}

TEST_F(DialectOnBothEngines, BlocksRolesAndDeletesWithoutFrom) {
    // Both sessions go through the same steps, so the comparison at the end starts from equal
    // session state.
    for (const char* alias : {"PG_DIALECT", "EMB_DIALECT"}) {
        Query q(alias);
        q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:e); DORVEL.SET_NLS_PARAMETERS; NULL; END;");
        q.bind("e", 3.0);
        q.execute();
        q.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values ('*BDE*X', 'y', 1)");
        q.execute();
        // Oracle lets DELETE leave out FROM. The asterisks are plain characters in LIKE and % is
        // the wildcard, so the pattern matches the '*BDE*X' row inserted just above.
        q.setText("delete dorvel.dorvel_session where name like '*BDE*%'");
        q.execute();
        q.setText("SET ROLE DORVEL_USER IDENTIFIED BY " + demo_->rolePassword());
        q.execute();
    }
    // Reads back what the steps left in each session: the company set through the package, and how
    // many session rows remain after the delete.
    expectSame({"select DORVEL.PKG_DORVEL.GET_EMPRESA e, (select count(*) from dorvel.dorvel_session) s from dual"});
}

}  // namespace
