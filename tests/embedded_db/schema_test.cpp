// The schema files of a database folder: tables with the columns the report
// module reads, the indexes its lookups need, and a re-run that keeps data.
#include "embdb_fixture.h"

#include "platform/db/errors.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <set>
#include <vector>

using namespace dorvel::embedded;
using platform::db::DatabaseError;
using platform::db::sqlite::Statement;
using namespace embdb_test;

namespace {

std::set<std::string> columnsOf(sqlite3* db, const std::string& schema, const std::string& table) {
    std::set<std::string> columns;
    Statement info(db, "SELECT name FROM pragma_table_info(?1, ?2)");
    info.bind(1, table).bind(2, schema);
    while (info.step()) columns.insert(info.text(0));
    return columns;
}

// Returns the detail text of each plan step, one per line. SQLite names the index a step uses in
// that text, as in "SEARCH pedido USING INDEX pedido_romaneio (sequencial_romaneio=?)", so callers
// look for an index name as a substring.
std::string queryPlan(sqlite3* db, const std::string& sql) {
    // EXPLAIN QUERY PLAN only plans the statement and never runs it, so the lookups can be checked
    // on tables without rows.
    Statement plan(db, "EXPLAIN QUERY PLAN " + sql);
    std::string text;
    while (plan.step()) text += plan.text(3) + "\n";
    return text;
}

}  // namespace

TEST(EmbeddedSchema, CreatesOneFilePerSchemaWithTheColumnsTheModuleReads) {
    SchemaFolder folder;
    const std::vector<std::string> expectedSchemas{"dorvel", "dorvel_ven", "dorvel_pcp", "dorvel_fis", "dorvel_mat"};
    // Vectors compare element by element, so the order of the schema names is checked along with
    // the names.
    EXPECT_EQ(schemaNames(), expectedSchemas);
    // Checked before a connection is opened, which shows that building the folder made the files
    // and not the act of attaching them.
    for (const auto& schema : expectedSchemas)
        EXPECT_TRUE(std::filesystem::is_regular_file(folder.path() / (schema + ".db"))) << schema;

    // The columns a table must have at least. The loop below looks for each of these and ignores
    // others, so adding a column to a schema file does not break this test, while renaming or
    // dropping a listed one does.
    struct Table {
        std::string schema, table;
        std::set<std::string> columns;
    };
    const std::vector<Table> tables{
        {"dorvel_fis", "empresa", {"codigo_empresa", "razao_social", "logotipo"}},
        {"dorvel_ven",
         "romaneio",
         {"sequencial_romaneio", "lacre_inspecao", "codigo_empresa", "data", "data_saida", "situacao"}},
        {"dorvel_ven", "pedido", {"sequencial_pedido", "sequencial_romaneio", "data_faturamento", "codigo_empresa"}},
        {"dorvel_ven", "item_pedido", {"sequencial_item_pedido", "sequencial_pedido"}},
        {"dorvel_ven", "item_pedido_lote", {"id_item_pedido_lote", "sequencial_item_pedido", "peso"}},
        {"dorvel_ven", "produto", {"sequencial_produto", "codigo_produto", "descricao", "especie_volume"}},
        {"dorvel_ven",
         "recepcao_produto",
         {"id_recepcao_produto", "id_entidade", "tipo_certificado", "certificado_sanitario",
          "utiliza_rastreabilidade_abate"}},
        {"dorvel_pcp",
         "lote_entrada",
         {"id_rastreio_origem", "id_item_tabela_pcp", "id_item_pedido_lote", "sequencial_produto", "data_impressa",
          "peso", "codigo_sif", "id_recepcao_origem"}},
        {"dorvel_pcp", "item_tabela_pcp", {"id_item_tabela_pcp", "sif"}},
        {"dorvel_pcp",
         "recepcao_item_rastreado",
         {"id_recepcao_item_rastreado", "id_recepcao_produto", "sequencial_produto", "sif", "tipo", "documento",
          "data_producao"}},
        {"dorvel_mat", "fornecedor", {"id_entidade", "sif"}},
        {"dorvel", "usuario_banco", {"usuario", "senha_salt", "senha_hash", "iteracoes"}},
        {"dorvel", "funcao_banco", {"funcao", "senha_salt", "senha_hash", "iteracoes"}},
        {"dorvel", "permissao_empresa", {"usuario", "codigo_empresa"}},
        {"dorvel", "mensagem_erro", {"chave", "padrao", "mensagem", "prioridade"}},
    };
    AttachedDatabase db(folder.path());
    for (const auto& table : tables) {
        const auto present = columnsOf(db.handle(), table.schema, table.table);
        for (const auto& column : table.columns)
            EXPECT_TRUE(present.count(column)) << table.schema << "." << table.table << "." << column;
    }
    // SQLite keeps user_version in the header of each database file, so every attached schema has
    // to be asked for its own.
    for (const auto& schema : expectedSchemas)
        EXPECT_EQ(number(db.handle(), "PRAGMA " + schema + ".user_version"), 1) << schema;
}

TEST(EmbeddedSchema, ReportLookupsUseTheirIndexes) {
    SchemaFolder folder;
    AttachedDatabase db(folder.path());
    struct Lookup {
        std::string sql, index;
    };
    // Each query is paired with the index its plan has to mention. The first two differ in how
    // they compare the invoicing date: a range on julianday(data_faturamento) cannot be narrowed
    // by an index on the bare column, so that query expects an index of its own.
    const std::vector<Lookup> lookups{
        {"SELECT sequencial_pedido, sequencial_romaneio FROM dorvel_ven.pedido "
         "WHERE codigo_empresa = 1 AND data_faturamento BETWEEN '2026-03-01' AND '2026-03-31'",
         "pedido_empresa_faturamento"},
        {"SELECT sequencial_pedido FROM dorvel_ven.pedido WHERE codigo_empresa = 1 AND julianday(data_faturamento) "
         "BETWEEN julianday('2026-03-01') AND julianday('2026-03-31')",
         "pedido_empresa_faturamento_dia"},
        {"SELECT * FROM dorvel_ven.pedido WHERE sequencial_romaneio = 5", "pedido_romaneio"},
        {"SELECT * FROM dorvel_ven.item_pedido WHERE sequencial_pedido = 5", "item_pedido_pedido"},
        {"SELECT * FROM dorvel_ven.item_pedido_lote WHERE sequencial_item_pedido = 5", "item_pedido_lote_item"},
        {"SELECT * FROM dorvel_pcp.lote_entrada WHERE id_item_pedido_lote = 5", "lote_entrada_item_pedido_lote"},
        {"SELECT * FROM dorvel_pcp.recepcao_item_rastreado WHERE id_recepcao_produto = 5 AND sequencial_produto = 2",
         "recepcao_item_rastreado_recepcao"},
        {"SELECT sequencial_romaneio FROM dorvel_ven.romaneio WHERE codigo_empresa = 1 AND situacao = 'A' "
         "AND data_saida BETWEEN '2026-06-01' AND '2026-06-30'",
         "romaneio_empresa_situacao_saida"},
        {"SELECT mensagem FROM dorvel.mensagem_erro ORDER BY prioridade, chave", "mensagem_erro_prioridade"},
    };
    // find() returns npos when the name is absent from the plan, as it is when SQLite falls back
    // to scanning the table; the failing query is then printed.
    for (const auto& lookup : lookups)
        EXPECT_NE(queryPlan(db.handle(), lookup.sql).find(lookup.index), std::string::npos) << lookup.sql;

    // Lots without a traced origin are the bulk: that test must not pick the
    // traced-origin index, which covers only lots that have one.
    const std::string untraced =
        queryPlan(db.handle(), "SELECT * FROM dorvel_pcp.lote_entrada WHERE id_rastreio_origem IS NULL");
    EXPECT_EQ(untraced.find("lote_entrada_rastreio_origem"), std::string::npos) << untraced;
    // An equality with 7 can only hold for a value that is not NULL, so SQLite may use an index
    // limited to such rows here, which it may not do for the IS NULL test above.
    const std::string traced =
        queryPlan(db.handle(), "SELECT * FROM dorvel_pcp.lote_entrada WHERE id_rastreio_origem = 7");
    EXPECT_NE(traced.find("lote_entrada_rastreio_origem"), std::string::npos) << traced;
}

TEST(EmbeddedSchema, RunningAgainKeepsDataAndRefreshesMessages) {
    SchemaFolder folder;
    // Declared outside the block because the count taken before the second run is compared after
    // that connection has closed.
    std::int64_t messages = 0;
    {
        // This connection lives only in the block, so the schema is created again on a folder that
        // this test no longer holds open.
        AttachedDatabase db(folder.path());
        exec(db.handle(),
             "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES (7, 'Frigorífico Teste')");
        // Company 7 stands for data that must survive the second run; this altered text stands for
        // shipped content that the second run must put back.
        exec(db.handle(), "UPDATE dorvel.mensagem_erro SET mensagem = 'alterada' WHERE chave = 'CHAVE_DUPLICADA'");
        messages = number(db.handle(), "SELECT count(*) FROM dorvel.mensagem_erro");
        // Guards the comparison further down: with an empty message table, equal counts before and
        // after would prove nothing.
        EXPECT_GT(messages, 20);
    }
    createSchema(folder.path());
    AttachedDatabase db(folder.path());
    EXPECT_EQ(value(db.handle(), "SELECT razao_social FROM dorvel_fis.empresa WHERE codigo_empresa = 7"),
              "Frigorífico Teste");
    // An unchanged count shows that the second run neither stored the messages twice nor dropped
    // one.
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM dorvel.mensagem_erro"), messages);
    // Only the altered text is ruled out, so the wording of the message can change without
    // touching this test.
    EXPECT_NE(value(db.handle(), "SELECT mensagem FROM dorvel.mensagem_erro WHERE chave = 'CHAVE_DUPLICADA'"),
              "alterada");
}

TEST(EmbeddedSchema, OpeningAFolderWithoutTheFilesNamesWhatIsMissing) {
    QTemporaryDir empty;
    // A try block instead of EXPECT_THROW, because the text of the error is examined as well as
    // its type.
    try {
        AttachedDatabase db(empty.path().toStdString());
        // FAIL() records the failure and returns from the test, so the checks below it run only
        // when opening was refused.
        FAIL() << "an empty folder opened as a database";
    } catch (const DatabaseError& error) {
        EXPECT_NE(std::string(error.what()).find("dorvel.db"), std::string::npos) << error.what();
    }
    // SQLite by default creates a database file that does not exist. This makes sure the refused
    // opening left no empty dorvel.db behind, which a later attempt could take for a real one.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(empty.path().toStdString()) / "dorvel.db"));
}
