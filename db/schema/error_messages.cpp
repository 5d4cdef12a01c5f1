// The seeded translations of server error texts into messages for the user.
// A row matches when the error text is LIKE its pattern (letter case ignored);
// the row with the lowest priority wins. The module writes its own errors in
// its language, so each of them has a pattern per language (keys _PT, _ES).
#include "db/schema.h"
#include "platform/db/sqlite/sqlite_statement.h"

namespace dorvel::embedded {

using platform::db::sqlite::Statement;

namespace {

// One row of dorvel.mensagem_erro. The pointers refer to string literals, so entries need no
// cleanup.
struct ErrorMessage {
    // Identifies the row when seeding runs again, so it must be unique in the list: a second entry
    // with the same key would replace the first without an error.
    const char* key;
    // A LIKE pattern: % stands for any run of characters and _ for any single one. SQLite's
    // built-in LIKE ignores case for ASCII letters only, so accented letters should be written
    // just as the error has them.
    const char* pattern;
    // Decides between patterns that match the same text. "Database handle owned by a different
    // session" fits both CONEXAO_OUTRA_SESSAO (10) and CONEXAO_INVALIDA (50), and the 10 makes the
    // more exact message win.
    int priority;
    const char* message;
};

// Shared by primary key and unique violations, since the user's remedy is the same.
constexpr const char* kDuplicate = "Já existe um registro com estas informações. Verifique os dados e tente novamente.";
// Speaks of both saving and deleting because SQLite's foreign key error and SQLSTATE 23503 do not
// say which side failed. ORA-02291 (parent missing) and ORA-02292 (child exists) do, so those two
// have their own messages.
constexpr const char* kLinked =
    "Não foi possível gravar ou excluir o registro porque ele está vinculado a outras informações do sistema.";
constexpr const char* kRequired = "Há campos obrigatórios que não foram preenchidos. Preencha-os e tente novamente.";
// For CHECK constraints, where the value has the right type but breaks a rule of the table.
constexpr const char* kNotAccepted = "Um dos valores informados não é aceito para este campo.";
// Mentions access as well because Oracle raises ORA-00942 both for a table that is missing and for
// one the user may not see.
constexpr const char* kNoTable =
    "A tabela consultada não existe no banco de dados ou o usuário não tem acesso a ela. "
    "Informe o suporte do sistema.";
// Also used for SQLSTATE 3F000, a schema that does not exist, and for ORA-04063, an object that
// exists but has errors; hence "não foi encontrada ou está inválida".
constexpr const char* kNoRoutine =
    "Uma rotina do banco de dados não foi encontrada ou está inválida. Informe o suporte do sistema.";
constexpr const char* kNoColumn =
    "A consulta usa um campo que não existe no banco de dados. Informe o suporte do sistema.";
constexpr const char* kNoPrivilege = "O usuário não tem permissão para executar esta operação.";
// SQLite words a locked database, table and schema differently, and none of the three texts
// contains another, so each has its own pattern. A PostgreSQL deadlock (40P01) belongs here too,
// as trying again is the right answer to it.
constexpr const char* kLocked =
    "Os dados estão sendo usados por outro usuário neste momento. Aguarde alguns instantes e tente novamente.";
// Covers a dropped server connection and, for the embedded engine, a database file that can no
// longer be read or opened. The server's failed first connection gets this text as well.
constexpr const char* kConnectionLost =
    "A conexão com o banco de dados foi perdida. Feche o sistema e entre novamente; "
    "se o problema continuar, informe o suporte.";
// Serves texts and numbers alike: ORA-12899 and 22001 are about length, ORA-01438 and 22003 about
// numeric range.
constexpr const char* kTooBig = "O valor informado é maior do que o campo permite.";
// The password file exists in the configuration but cannot be read. The next message is for no
// password configured at all, and a wrong password has its own under ORA_01979.
constexpr const char* kUnreadableRolePassword =
    "Não foi possível ler a senha da função de acesso do módulo. Verifique a configuração do módulo.";
constexpr const char* kNoRolePassword =
    "A senha da função de acesso do módulo não foi configurada. Verifique a configuração do módulo.";
// SQLSTATE 22P02 is raised for any text PostgreSQL cannot convert to the wanted type; here it is
// reported as a bad number.
constexpr const char* kBadNumber = "Foi informado um valor numérico inválido.";
// For a database that takes no writes as a whole; a user who lacks the right to write gets
// kNoPrivilege instead.
constexpr const char* kReadOnly =
    "O banco de dados está aberto somente para leitura; não é possível gravar alterações.";
// For a file that is present but whose content SQLite rejects; a missing schema file has a message
// of its own.
constexpr const char* kDamaged =
    "O arquivo do banco de dados está danificado ou não é um banco de dados válido. Informe o suporte do sistema.";
constexpr const char* kFull = "Não há espaço disponível para gravar no banco de dados. Informe o suporte do sistema.";
// The format named is the one set_nls_parameters() sets on the server, so the two should change
// together.
constexpr const char* kBadDate = "Data inválida. Informe a data no formato dd/mm/aaaa.";

// Entries may stand in any order, as priority and pattern decide the match. The PostgreSQL
// patterns include the parentheses and the word SQLSTATE, so 23505 appearing as a value in some
// other error does not count as a duplicate key. The PG_SEM_SERVIDOR patterns have no leading %
// and match only when the error begins with those words. When a module error is reworded or gains
// a language, its pattern here must follow, or the user no longer gets the translation.
const ErrorMessage kMessages[] = {
    {"CHAVE_DUPLICADA", "%UNIQUE constraint failed%", 100, kDuplicate},
    {"CHAVE_PRIMARIA_DUPLICADA", "%PRIMARY KEY must be unique%", 100, kDuplicate},
    {"ORA_00001", "%ORA-00001%", 100, kDuplicate},
    {"CHAVE_ESTRANGEIRA", "%FOREIGN KEY constraint failed%", 100, kLinked},
    {"ORA_02291", "%ORA-02291%", 100,
     "O registro faz referência a um cadastro que não existe. Verifique os códigos informados."},
    {"ORA_02292", "%ORA-02292%", 100, "O registro não pode ser excluído porque há outros registros que dependem dele."},
    {"CAMPO_OBRIGATORIO", "%NOT NULL constraint failed%", 100, kRequired},
    {"ORA_01400", "%ORA-01400%", 100, kRequired},
    {"VALOR_NAO_ACEITO", "%CHECK constraint failed%", 100, kNotAccepted},
    {"ORA_02290", "%ORA-02290%", 100, kNotAccepted},
    {"TABELA_INEXISTENTE", "%no such table%", 100, kNoTable},
    {"ORA_00942", "%ORA-00942%", 100, kNoTable},
    {"ROTINA_INEXISTENTE", "%no such function%", 100, kNoRoutine},
    {"ORA_06550", "%ORA-06550%", 100, kNoRoutine},
    {"ORA_04063", "%ORA-04063%", 100, kNoRoutine},
    {"CAMPO_INEXISTENTE", "%no such column%", 100, kNoColumn},
    {"ORA_00904", "%ORA-00904%", 100, kNoColumn},
    {"SEM_PRIVILEGIO", "%not authorized%", 100, kNoPrivilege},
    {"ORA_01031", "%ORA-01031%", 100, kNoPrivilege},
    {"BANCO_BLOQUEADO", "%database is locked%", 100, kLocked},
    {"TABELA_BLOQUEADA", "%database table is locked%", 100, kLocked},
    {"ESQUEMA_BLOQUEADO", "%database schema is locked%", 100, kLocked},
    {"ORA_00054", "%ORA-00054%", 100, kLocked},
    {"ERRO_DISCO", "%disk I/O error%", 100, kConnectionLost},
    {"ARQUIVO_INACESSIVEL", "%unable to open database%", 100, kConnectionLost},
    {"ORA_03113", "%ORA-03113%", 100, kConnectionLost},
    {"ORA_03114", "%ORA-03114%", 100, kConnectionLost},
    {"ORA_12541", "%ORA-12541%", 100, kConnectionLost},
    {"VALOR_GRANDE", "%too big%", 100, kTooBig},
    {"ORA_12899", "%ORA-12899%", 100, kTooBig},
    {"ORA_01438", "%ORA-01438%", 100, kTooBig},
    {"ORA_01722", "%ORA-01722%", 100, kBadNumber},
    {"ORA_06502", "%ORA-06502%", 100, kBadNumber},
    {"SOMENTE_LEITURA", "%attempt to write a readonly database%", 100, kReadOnly},
    {"ORA_16000", "%ORA-16000%", 100, kReadOnly},
    {"ARQUIVO_DANIFICADO", "%database disk image is malformed%", 100, kDamaged},
    {"ARQUIVO_INVALIDO", "%file is not a database%", 100, kDamaged},
    {"DISCO_CHEIO", "%database or disk is full%", 100, kFull},
    {"ORA_01843", "%ORA-01843%", 100, kBadDate},
    {"ORA_01861", "%ORA-01861%", 100, kBadDate},
    {"OPERACAO_INTERROMPIDA", "%interrupted%", 100, "A operação foi cancelada."},
    {"CONEXAO_OUTRA_SESSAO", "%Database handle owned by a different session%", 10,
     "A conexão com o banco de dados pertence a outra sessão do sistema. "
     "Feche esta janela e abra o relatório novamente pelo menu do sistema."},
    {"CONEXAO_INVALIDA", "%database handle%", 50,
     "A conexão com o banco de dados recebida do sistema não é válida. "
     "Feche esta janela e abra o relatório novamente pelo menu do sistema."},
    {"CONEXAO_INVALIDA_ES", "%identificador de base de datos%", 50,
     "A conexão com o banco de dados recebida do sistema não é válida. "
     "Feche esta janela e abra o relatório novamente pelo menu do sistema."},
    {"CONEXAO_INVALIDA_PT", "%identificador de banco de dados%", 50,
     "A conexão com o banco de dados recebida do sistema não é válida. "
     "Feche esta janela e abra o relatório novamente pelo menu do sistema."},
    {"ORA_01017", "%ORA-01017%", 10, "Usuário ou senha inválidos. Verifique os dados e tente novamente."},
    {"ORA_01979", "%ORA-01979%", 10,
     "A senha da função de acesso do módulo ao banco de dados está incorreta. "
     "Verifique a configuração do módulo."},
    {"PASTA_NAO_INFORMADA", "%No database folder given%", 10,
     "O endereço do banco de dados não foi informado na configuração da conexão. Informe o suporte do sistema."},
    {"PASTA_NAO_E_BANCO", "%is not an embedded database folder%", 10,
     "A pasta informada como banco de dados não contém um banco de dados do sistema. "
     "Verifique a configuração da conexão."},
    {"PASTA_NAO_E_BANCO_ES", "%no es una carpeta de base de datos embebida%", 10,
     "A pasta informada como banco de dados não contém um banco de dados do sistema. "
     "Verifique a configuração da conexão."},
    {"PASTA_NAO_E_BANCO_PT", "%não é uma pasta de banco de dados embutido%", 10,
     "A pasta informada como banco de dados não contém um banco de dados do sistema. "
     "Verifique a configuração da conexão."},
    {"ARQUIVO_DE_ESQUEMA_AUSENTE", "%The embedded database in % has no file %", 10,
     "Falta um dos arquivos do banco de dados. Informe o suporte do sistema."},
    {"ARQUIVO_DE_ESQUEMA_AUSENTE_ES", "%La base de datos embebida en % no tiene el archivo %", 10,
     "Falta um dos arquivos do banco de dados. Informe o suporte do sistema."},
    {"ARQUIVO_DE_ESQUEMA_AUSENTE_PT", "%O banco de dados embutido em % não tem o arquivo %", 10,
     "Falta um dos arquivos do banco de dados. Informe o suporte do sistema."},
    {"SENHA_DA_FUNCAO_ILEGIVEL", "%Cannot read the role password file%", 10, kUnreadableRolePassword},
    {"SEM_SENHA_DA_FUNCAO", "%No password is configured for the role%", 10, kNoRolePassword},
    {"SENHA_DA_FUNCAO_ILEGIVEL_ES", "%No se puede leer el archivo de contraseña del rol%", 10, kUnreadableRolePassword},
    {"SENHA_DA_FUNCAO_ILEGIVEL_PT", "%Não é possível ler o arquivo de senha da função%", 10, kUnreadableRolePassword},
    {"SEM_SENHA_DA_FUNCAO_ES", "%Ninguna contraseña está configurada para el rol%", 10, kNoRolePassword},
    {"SEM_SENHA_DA_FUNCAO_PT", "%Nenhuma senha está configurada para a função%", 10, kNoRolePassword},
    {"CONEXAO_ENCERRADA", "%was closed by its owner%", 10, kConnectionLost},
    {"NUMERO_INVALIDO", "%is not a valid number%", 60, kBadNumber},
    {"DATA_INVALIDA", "%is not a valid date%", 60, kBadDate},
    {"CONEXAO_ENCERRADA_ES", "%fue cerrada por quien la abrió%", 10, kConnectionLost},
    {"CONEXAO_ENCERRADA_PT", "%foi fechada por quem a abriu%", 10, kConnectionLost},
    {"NUMERO_INVALIDO_ES", "%no es un número válido%", 60, kBadNumber},
    {"NUMERO_INVALIDO_PT", "%não é um número válido%", 60, kBadNumber},
    {"DATA_INVALIDA_ES", "%no es una fecha válida%", 60, kBadDate},
    {"DATA_INVALIDA_PT", "%não é uma data válida%", 60, kBadDate},
    // PostgreSQL: the driver ends each server error with its SQLSTATE.
    {"PG_23505", "%(SQLSTATE 23505)%", 100, kDuplicate},
    {"PG_23503", "%(SQLSTATE 23503)%", 100, kLinked},
    {"PG_23502", "%(SQLSTATE 23502)%", 100, kRequired},
    {"PG_23514", "%(SQLSTATE 23514)%", 100, kNotAccepted},
    {"PG_42P01", "%(SQLSTATE 42P01)%", 100, kNoTable},
    {"PG_3F000", "%(SQLSTATE 3F000)%", 100, kNoRoutine},
    {"PG_42883", "%(SQLSTATE 42883)%", 100, kNoRoutine},
    {"PG_42703", "%(SQLSTATE 42703)%", 100, kNoColumn},
    {"PG_42501", "%(SQLSTATE 42501)%", 100, kNoPrivilege},
    {"PG_55P03", "%(SQLSTATE 55P03)%", 100, kLocked},
    {"PG_40P01", "%(SQLSTATE 40P01)%", 100, kLocked},
    {"PG_57P01", "%(SQLSTATE 57P01)%", 100, kConnectionLost},
    {"PG_08006", "%(SQLSTATE 08006)%", 100, kConnectionLost},
    {"PG_SEM_SERVIDOR", "Cannot connect to the database server%", 100, kConnectionLost},
    {"PG_SEM_SERVIDOR_ES", "No se puede conectar al servidor de base de datos%", 100, kConnectionLost},
    {"PG_SEM_SERVIDOR_PT", "Não é possível conectar ao servidor de banco de dados%", 100, kConnectionLost},
    {"PG_22001", "%(SQLSTATE 22001)%", 100, kTooBig},
    {"PG_22003", "%(SQLSTATE 22003)%", 100, kTooBig},
    {"PG_22P02", "%(SQLSTATE 22P02)%", 100, kBadNumber},
    {"PG_22007", "%(SQLSTATE 22007)%", 100, kBadDate},
    {"PG_22008", "%(SQLSTATE 22008)%", 100, kBadDate},
    {"PG_25006", "%(SQLSTATE 25006)%", 100, kReadOnly},
    {"PG_53100", "%(SQLSTATE 53100)%", 100, kFull},
    {"PG_57014", "%(SQLSTATE 57014)%", 100, "A operação foi cancelada."},
    {"ORA_01919", "%ORA-01919%", 10,
     "A função de acesso configurada para o módulo não existe no banco de dados. "
     "Verifique a configuração do módulo."},
};

}  // namespace

// Can run again on a seeded database: a row with a known key is rewritten, including any edit made
// to it there. Rows whose key is not in the list stay, so renaming a key leaves the old row beside
// the new one. It opens no transaction, so grouping the inserts is up to the caller.
void seedErrorMessages(sqlite3* db) {
    // OR REPLACE works through a unique key on chave; without one, each run would add the rows
    // again. The dorvel. prefix needs the main file attached under that name.
    Statement insert(db,
                     "INSERT OR REPLACE INTO dorvel.mensagem_erro (chave, padrao, mensagem, prioridade) "
                     "VALUES (?1, ?2, ?3, ?4)");
    // The statement is prepared once and run for each entry, with all four parameters bound anew.
    // Message and priority are swapped against the struct's order: ?3 is the message and ?4 the
    // priority, so CHAVE_DUPLICADA binds kDuplicate to 3 and 100 to 4.
    for (const auto& entry : kMessages)
        insert.bind(1, entry.key).bind(2, entry.pattern).bind(3, entry.message).bind(4, entry.priority).run();
}

}  // namespace dorvel::embedded
