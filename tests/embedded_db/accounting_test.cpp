// Accounting of an order: a clean order is posted to the ledger; one with
// missing set-up fails with a CTB_ONLINE error and leaves its inconsistencies
// for the session to record, list and clear.
#include "embdb_fixture.h"

#include "db/server/session_state.h"
#include "db/server_session.h"

using namespace dorvel::embedded;
using namespace embdb_test;

// Runs the accounting function through SQL on a freshly seeded embedded database and checks what
// it leaves behind. A run that succeeds writes debit and credit lines, which ledger() reads back
// as one string. A run that fails leaves its findings in the ServerSession object, and a separate
// SQL call moves them into the connection's session table. The tests therefore depend on the order
// of calls: run, look at the pending list, record, list, clear.
class Accounting : public ::testing::Test {
protected:
    void SetUp() override {
        // Order 500 is complete. The gaps the tests rely on are company 2 without a customers
        // account, product 1014 without a ledger account, order 501 without an invoicing date and
        // item 111 without a price. Filling one of them in changes the findings expected below.
        exec(db.handle(), R"SQL(
INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social, conta_clientes) VALUES
    (1, 'Frigorífico Alfa Ltda', '1.1.2.01.001'), (2, 'Frigorífico Beta Ltda', NULL);
INSERT INTO dorvel_ven.produto (sequencial_produto, codigo_produto, descricao, conta_contabil) VALUES
    (1, 1001, 'Picanha bovina resfriada', '3.1.1.01.001'),
    (2, 1002, 'Contrafilé bovino resfriado', '3.1.1.01.001'),
    (3, 2001, 'Lombo suíno resfriado', '3.1.1.02.001'),
    (4, 1014, 'Cupim bovino congelado', NULL);
INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido, data_faturamento) VALUES
    (10, 1, 500, 'Supermercado Bom Preço', '2026-03-01', '2026-03-03'),
    (11, 1, 501, 'Casa de Carnes Estrela', '2026-03-02', NULL),
    (12, 2, 900, 'Atacado Centro-Oeste', '2026-03-04', '2026-03-05');
INSERT INTO dorvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, quantidade_caixas, peso, valor_unitario) VALUES
    (100, 10, 1, 10, 180.0, 68.90), (101, 10, 2, 5, 110.0, 45.90), (102, 10, 3, 2, 36.0, 22.90),
    (110, 11, 4, 3, 60.0, 31.90), (111, 11, 1, 1, 18.0, NULL),
    (120, 12, 1, 1, 18.0, 68.90);
)SQL");
    }

    // Sorting natureza in descending order puts D before C, then accounts ascend, so the string is
    // stable whatever order the lines were written in. With no lines group_concat yields NULL,
    // which the tests expect to arrive as an empty string.
    std::string ledger() const {
        return value(db.handle(),
                     "SELECT group_concat(conta_contabil || ' ' || natureza || ' ' || printf('%.2f', valor), '; ') "
                     "FROM (SELECT * FROM dorvel_fis.lancamento_contabil ORDER BY natureza DESC, conta_contabil)");
    }

    // Declaration order matters: the database opens the folder's path and the session uses the
    // database's handle. Destruction runs in reverse, so the session goes first and the folder
    // last.
    SchemaFolder folder;
    AttachedDatabase db{folder.path()};
    ServerSession session{db.handle(), "DEMO"};
};

TEST_F(Accounting, ACleanOrderIsPostedWithBalancedLines) {
    // The result is the number of lines posted: one debit for the customer and one credit per
    // revenue account. Items 100 and 101 share an account and merge into one credit, and 17451.00
    // + 824.40 gives the debit of 18275.40. Amounts come from weight, not from the number of
    // boxes.
    EXPECT_EQ(value(db.handle(), "SELECT dorvel_fis_pkg_contabilizacao_contabiliza_documento(1, 'PEDIDO', '500')"),
              "3");
    // 180 x 68.90 + 110 x 45.90 = 17451.00 on beef; 36 x 22.90 = 824.40 on pork
    EXPECT_EQ(ledger(), "1.1.2.01.001 D 18275.40; 3.1.1.01.001 C 17451.00; 3.1.1.02.001 C 824.40");
    // Posting again replaces the earlier lines.
    EXPECT_EQ(value(db.handle(), "SELECT dorvel_fis_pkg_contabilizacao_contabiliza_documento(1.0, 'PEDIDO', 500)"),
              "3");
    // Three lines rather than six. The second call passes 1.0 and a numeric 500, so both must
    // resolve to the same company and order as 1 and '500'.
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM dorvel_fis.lancamento_contabil"), 3);
    EXPECT_TRUE(session.pendingInconsistencies().empty());
}

TEST_F(Accounting, InconsistenciesFailTheRunAndWaitToBeRecorded) {
    const Outcome failed =
        run(db.handle(), "SELECT dorvel_fis_pkg_contabilizacao_contabiliza_documento(1, 'PEDIDO', '501')");
    ASSERT_TRUE(failed.failed());
    // rfind with position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(failed.error.rfind("ORA-20100: CTB_ONLINE", 0), 0u) << failed.error;
    EXPECT_EQ(ledger(), "");

    // Use this list only before the recording call further down, which empties what is pending.
    const auto& pending = session.pendingInconsistencies();
    // An assertion rather than an expectation, because the next lines index three elements. The
    // run collects its findings instead of stopping at the first: the order's own comes first,
    // then those of items 110 and 111.
    ASSERT_EQ(pending.size(), 3u);
    EXPECT_NE(pending[0].descricaoErro.find("não faturado"), std::string::npos);
    EXPECT_NE(pending[1].descricaoErro.find("1014 - Cupim bovino congelado: sem conta contábil"), std::string::npos);
    EXPECT_NE(pending[2].descricaoErro.find("1001 - Picanha bovina resfriada: item sem preço"), std::string::npos);
    // Failing writes no rows by itself; until they are recorded the findings exist only in the
    // session object.
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM session.inconsistencia_contabilizacao"), 0);

    // What the error dialog does: record, list, then clear.
    exec(db.handle(), "SELECT dorvel_fis_pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_TRUE(session.pendingInconsistencies().empty());
    // The three rows agree in these columns because they concern one order: data is the order
    // date, chave is the internal key 11 and documento the visible number 501.
    EXPECT_EQ(value(db.handle(),
                    "SELECT group_concat(codigo_empresa || '|' || data || '|' || chave || '|' || especie || '|' "
                    "|| documento, '; ') FROM session.inconsistencia_contabilizacao"),
              "1|2026-03-02|11|PEDIDO|501; 1|2026-03-02|11|PEDIDO|501; 1|2026-03-02|11|PEDIDO|501");
    EXPECT_EQ(number(db.handle(),
                     "SELECT count(*) FROM (SELECT i.*, substr(i.descricao_erro, 1, 250) descricao "
                     "FROM session.inconsistencia_contabilizacao i ORDER BY i.data, i.especie)"),
              3);
    // Nothing is pending any more, so a second recording must add no rows.
    exec(db.handle(), "SELECT dorvel_fis_pkg_inconsistencia_contabil_grava_inconsistencia()");
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM session.inconsistencia_contabilizacao"), 3) << "recorded twice";

    // A second connection to the same folder sees no rows, which shows that the recorded findings
    // belong to one connection and not to the shared files.
    AttachedDatabase other(folder.path());
    ServerSession otherSession(other.handle(), "DEMO");
    EXPECT_EQ(number(other.handle(), "SELECT count(*) FROM session.inconsistencia_contabilizacao"), 0);

    exec(db.handle(), "SELECT dorvel_fis_pkg_inconsistencia_contabil_zera_inconsistencia()");
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM session.inconsistencia_contabilizacao"), 0);
}

TEST_F(Accounting, EachKindOfMissingSetUpIsReported) {
    struct Case {
        // Argument list pasted into the SQL call as it stands, quotes included.
        std::string call;
        std::string finding;
    };
    const Case cases[] = {
        {"2, 'PEDIDO', '900'", "sem conta contábil de clientes"},
        {"1, 'PEDIDO', '777'", "Pedido 777 não encontrado na empresa 1"},
        {"7, 'PEDIDO', '500'", "Empresa 7 não cadastrada"},
        {"1, 'NOTA', '500'", "\"NOTA\" não é contabilizada"},
    };
    for (const auto& c : cases) {
        const Outcome outcome =
            run(db.handle(), "SELECT dorvel_fis_pkg_contabilizacao_contabiliza_documento(" + c.call + ")");
        EXPECT_NE(outcome.error.find("CTB_ONLINE"), std::string::npos) << c.call << ": " << outcome.error;
        // Stops the test before back() is called on an empty list.
        ASSERT_FALSE(session.pendingInconsistencies().empty()) << c.call;
        EXPECT_NE(session.pendingInconsistencies().back().descricaoErro.find(c.finding), std::string::npos)
            << c.call << ": " << session.pendingInconsistencies().back().descricaoErro;
        exec(db.handle(), "SELECT dorvel_fis_pkg_inconsistencia_contabil_zera_inconsistencia()");
    }
    // A NULL document kind fails with a conversion error, not with a CTB_ONLINE finding. The empty
    // ledger afterwards covers this call and the four cases above.
    const Outcome missing =
        run(db.handle(), "SELECT dorvel_fis_pkg_contabilizacao_contabiliza_documento(1, NULL, '500')");
    EXPECT_NE(missing.error.find("ORA-06502"), std::string::npos) << missing.error;
    EXPECT_EQ(ledger(), "");
}
