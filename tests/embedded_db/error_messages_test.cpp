// Translating server error texts into messages for the user: real SQLite
// errors provoked on a database, the module's own refusals and Oracle codes.
#include "embdb_fixture.h"

#include "db/server_session.h"

using namespace dorvel::embedded;
using namespace embdb_test;

namespace {

// The error text of a statement that must fail.
std::string errorOf(sqlite3* db, const std::string& sql) {
    // run() reports a failure as text instead of throwing. Unexpected success is turned into an
    // exception here, so that a statement which stopped failing cannot feed an empty text to the
    // translation.
    const Outcome outcome = run(db, sql);
    if (!outcome.failed()) throw std::runtime_error("expected a failure: " + sql);
    return outcome.error;
}

// An empty optional stands for SQL NULL, which is how the function says that it knows no
// translation. Callers must test the result before dereferencing it.
std::optional<std::string> translate(sqlite3* db, const std::string& technical) {
    sqlite3_stmt* stmt = nullptr;
    // The text is bound as a parameter because many of the messages contain quotes, such as
    // '12,5x', which would break the statement if they were pasted into it.
    sqlite3_prepare_v2(db, "SELECT dorvel_pkg_erro_mensagem_erro(?1)", -1, &stmt, nullptr);
    // SQLITE_TRANSIENT makes SQLite take its own copy of the text; the length -1 means up to the
    // terminating zero.
    sqlite3_bind_text(stmt, 1, technical.c_str(), -1, SQLITE_TRANSIENT);
    std::optional<std::string> result;
    if (sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        result = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // The column text belongs to the statement and is freed with it, so it must already have been
    // copied into result.
    sqlite3_finalize(stmt);
    return result;
}

}  // namespace

// The members depend on each other in this order: the folder creates the schema files, the
// connection opens them and the session works on that connection. C++ constructs them as declared
// and destroys them in reverse, so reordering them would break the setup.
class ErrorMessages : public ::testing::Test {
protected:
    SchemaFolder folder;
    AttachedDatabase db{folder.path()};
    ServerSession session{db.handle(), "DEMO"};
};

TEST_F(ErrorMessages, TranslatesTheErrorsSqliteReallyRaises) {
    sqlite3* h = db.handle();
    // Company 1 and order 1 stay in the database for the cases below: the duplicate insert needs
    // the company to collide with, and the manifest insert needs it to exist.
    exec(h, "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Alfa')");
    exec(h,
         "INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido) "
         "VALUES (1, 1, 10, 'Cliente', '2026-01-02')");

    // A second connection holds the write lock, so this one finds the database locked.
    AttachedDatabase other(folder.path());
    // BEGIN IMMEDIATE takes the write lock at once instead of at the first write, and the open
    // transaction keeps it while the other connection tries its insert.
    exec(other.handle(),
         "BEGIN IMMEDIATE; INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES (9, 'X')");
    // The error has to be provoked while the lock is held. Only its text is kept, and it is
    // translated further down with the rest.
    const std::string locked =
        errorOf(h, "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES (8, 'Y')");
    // Releases the lock; otherwise the inserts in the case table would report a locked database
    // instead of the constraint each of them is meant to break.
    exec(other.handle(), "ROLLBACK");

    // A schema file opened read-only.
    sqlite3* readOnlyDb = nullptr;
    // This connection opens a single schema file as its main database, which is why the table
    // below is named without the dorvel_mat prefix.
    sqlite3_open_v2((folder.path() / "dorvel_mat.db").c_str(), &readOnlyDb, SQLITE_OPEN_READONLY, nullptr);
    const std::string readOnly =
        errorOf(readOnlyDb, "INSERT INTO fornecedor (id_entidade, razao_social) VALUES (1, 'Z')");
    sqlite3_close(readOnlyDb);

    // With the limit at 1000 bytes, the 5000-byte blob makes SQLite raise its own "too big" error
    // without a huge value being needed.
    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 1000);
    const std::string tooBig = errorOf(h, "SELECT dorvel_pkg_erro_mensagem_erro(zeroblob(5000))");
    // The limit belongs to the connection, which the remaining cases still use, so it is raised
    // again before they run.
    sqlite3_limit(h, SQLITE_LIMIT_LENGTH, 1000000000);

    struct Case {
        std::string technical;
        std::string expected;  // a part of the translation
    };
    // The failing statements run while the array is being filled, and as each of them fails they
    // add no rows for the next one to trip over. Each insert breaks a different kind of rule: key
    // 1 is taken, order 999 does not exist, razao_social is left out, and 'X' is not an allowed
    // situacao.
    const Case cases[] = {
        {errorOf(h, "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES (1, 'Beta')"),
         "Já existe um registro"},
        {errorOf(h,
                 "INSERT INTO dorvel_ven.item_pedido (sequencial_item_pedido, sequencial_pedido, sequencial_produto, "
                 "quantidade_caixas, peso) VALUES (1, 999, 1, 1, 1)"),
         "vinculado a outras informações"},
        {errorOf(h, "INSERT INTO dorvel_fis.empresa (codigo_empresa) VALUES (2)"), "campos obrigatórios"},
        {errorOf(h,
                 "INSERT INTO dorvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao) "
                 "VALUES (1, 1, '2026-01-02', 'X')"),
         "não é aceito"},
        {errorOf(h, "SELECT * FROM dorvel_ven.tabela_que_nao_existe"), "tabela consultada não existe"},
        {errorOf(h, "SELECT coluna_que_nao_existe FROM dorvel_fis.empresa"), "campo que não existe"},
        {errorOf(h, "SELECT dorvel_pacote_inexistente()"), "rotina do banco de dados"},
        {locked, "sendo usados por outro usuário"},
        {readOnly, "somente para leitura"},
        {tooBig, "maior do que o campo permite"},
    };
    for (const auto& c : cases) {
        const auto message = translate(h, c.technical);
        // Stops the test when there is no translation, as the next line dereferences it. The
        // technical text is printed to show which case failed.
        ASSERT_TRUE(message) << c.technical;
        EXPECT_NE(message->find(c.expected), std::string::npos) << c.technical << " -> " << *message;
    }
}

TEST_F(ErrorMessages, TranslatesOracleCodesAndTheModulesOwnRefusals) {
    // An empty expected value is a case in its own right: the text must stay untranslated, which
    // differs from being translated to an empty message.
    struct Case {
        std::string technical;
        std::optional<std::string> expected;  // a part of the translation; none: no translation
    };
    // The same refusal appears in English, Portuguese and Spanish and must lead to the same
    // message whatever language the module raised it in. Different sources may also share a
    // message: ORA-00001 and SQLite's unique constraint error both report an existing record.
    const Case cases[] = {
        {"Database handle owned by a different session (handle 0x55d1)", "pertence a outra sessão"},
        {"Unknown database handle 0x1234", "não é válida"},
        {"Invalid database handle 424242: no open connection has this handle", "não é válida"},
        {"'/srv/erp' is not an embedded database folder (dorvel.db is missing)", "não contém um banco de dados"},
        {"The embedded database in '/srv/erp' has no file dorvel_ven.db", "Falta um dos arquivos"},
        {"No password is configured for the role DORVEL_USER (set RELATORIOS_ROLE_PASSWORD ...)",
         "não foi configurada"},
        {"'12,5x' is not a valid number", "valor numérico inválido"},
        // The module's own errors in its other languages.
        {"'12,5x' não é um número válido", "valor numérico inválido"},
        {"'12,5x' no es un número válido", "valor numérico inválido"},
        {"'31/02' não é uma data válida", "dd/mm/aaaa"},
        {"'31/02' no es una fecha válida", "dd/mm/aaaa"},
        {"Identificador de banco de dados 424242 inválido: nenhuma conexão aberta tem este identificador",
         "não é válida"},
        {"El identificador de base de datos 424242 pertenece a una conexión cerrada", "não é válida"},
        {"'/srv/erp' não é uma pasta de banco de dados embutido (falta dorvel.db)", "não contém um banco de dados"},
        {"'/srv/erp' no es una carpeta de base de datos embebida (falta dorvel.db)", "não contém um banco de dados"},
        {"O banco de dados embutido em '/srv/erp' não tem o arquivo dorvel_ven.db", "Falta um dos arquivos"},
        {"La base de datos embebida en '/srv/erp' no tiene el archivo dorvel_ven.db", "Falta um dos arquivos"},
        {"Nenhuma senha está configurada para a função DORVEL_USER (defina RELATORIOS_ROLE_PASSWORD ...)",
         "não foi configurada"},
        {"Ninguna contraseña está configurada para el rol DORVEL_USER (defina RELATORIOS_ROLE_PASSWORD ...)",
         "não foi configurada"},
        {"Cannot read the role password file '/etc/relatorios/senha'", "Não foi possível ler a senha"},
        {"Não é possível ler o arquivo de senha da função '/etc/relatorios/senha'", "Não foi possível ler a senha"},
        {"No se puede leer el archivo de contraseña del rol '/etc/relatorios/senha'", "Não foi possível ler a senha"},
        {"A conexão do banco de dados 'Data_Base' foi fechada por quem a abriu; conecte-se novamente",
         "conexão com o banco de dados foi perdida"},
        {"La conexión de la base de datos 'Data_Base' fue cerrada por quien la abrió; vuelva a conectarse",
         "conexão com o banco de dados foi perdida"},
        {"Não é possível conectar ao servidor de banco de dados: timeout expired",
         "conexão com o banco de dados foi perdida"},
        {"No se puede conectar al servidor de base de datos: timeout expired",
         "conexão com o banco de dados foi perdida"},
        {"ORA-01979: senha ausente ou inválida para a função 'DORVEL_USER'", "senha da função de acesso"},
        {"ORA-01919: a função 'DORVEL_USER' não existe", "não existe no banco de dados"},
        {"ORA-01017: invalid username/password; logon denied", "Usuário ou senha inválidos"},
        {"ORA-00001: unique constraint (DORVEL_VEN.PK_PEDIDO) violated", "Já existe um registro"},
        {"ORA-00942: table or view does not exist", "tabela consultada não existe"},
        {"ORA-01031: insufficient privileges", "não tem permissão"},
        {"ORA-03113: end-of-file on communication channel", "conexão com o banco de dados foi perdida"},
        {"disk I/O error", "conexão com o banco de dados foi perdida"},
        {"ORA-12899: value too large for column", "maior do que o campo permite"},
        {"ORA-01861: literal does not match format string", "dd/mm/aaaa"},
        {"unique constraint failed: dorvel_fis.empresa.codigo_empresa", "Já existe um registro"},
        {"ORA-20001: Cliente bloqueado para faturamento\nORA-06512: at line 1", "Cliente bloqueado para faturamento"},
        {"Erro sem tradução conhecida", std::nullopt},
        {"", std::nullopt},
    };
    for (const bool caseSensitiveLike : {false, true}) {
        // The engine compares LIKE case-sensitively, as the server does; the table's patterns still match.
        exec(db.handle(), caseSensitiveLike ? "PRAGMA case_sensitive_like = ON" : "PRAGMA case_sensitive_like = OFF");
        for (const auto& c : cases) {
            const auto message = translate(db.handle(), c.technical);
            // The message is dereferenced only if the expectation fails, and it fails precisely
            // when a message exists, so printing it here cannot touch an empty optional.
            if (!c.expected) {
                EXPECT_FALSE(message) << c.technical << " -> " << *message;
                continue;
            }
            ASSERT_TRUE(message) << c.technical;
            EXPECT_NE(message->find(*c.expected), std::string::npos) << c.technical << " -> " << *message;
        }
    }
    // The table only looks for a part of the message, so leftovers around it would pass. Equality
    // shows that an application error is reduced to its own text: both the ORA-20001 prefix and
    // the ORA-06512 line are gone.
    EXPECT_EQ(translate(db.handle(), "ORA-20001: Cliente bloqueado para faturamento\nORA-06512: at line 1"),
              "Cliente bloqueado para faturamento");
    // NULL goes in as a literal because translate() can only bind text. The result must be NULL
    // too, just as for the empty string in the table above.
    EXPECT_EQ(run(db.handle(), "SELECT dorvel_pkg_erro_mensagem_erro(NULL)").value, std::nullopt);
}

TEST_F(ErrorMessages, TheMessageTableDecidesAndItsPriorityOrdersMatches) {
    // Adds a narrower pattern at run time, beside the general one for unique constraints. The dot
    // after pedido limits it to columns of that table, so a name that merely begins with pedido
    // does not match.
    exec(db.handle(),
         "INSERT INTO dorvel.mensagem_erro (chave, padrao, mensagem, prioridade) VALUES "
         "('PEDIDO_DUPLICADO', '%UNIQUE constraint failed: dorvel_ven.pedido.%', "
         "'Este número de pedido já foi usado.', 5)");
    // This text fits the general unique constraint pattern as well, so getting the new message
    // shows that priority 5 puts the added row ahead of it.
    EXPECT_EQ(translate(db.handle(), "UNIQUE constraint failed: dorvel_ven.pedido.numero_pedido"),
              "Este número de pedido já foi usado.");
    // The counter-check: a violation in another table must not pick up the message meant for
    // orders.
    EXPECT_NE(translate(db.handle(), "UNIQUE constraint failed: dorvel_fis.empresa.codigo_empresa"),
              "Este número de pedido já foi usado.");
}
