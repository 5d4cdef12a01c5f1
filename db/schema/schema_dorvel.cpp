// Core schema: the server's own tables (database users, the application role,
// company permissions, error-message translations).
#include "db/schema/schema_definition.h"

namespace dorvel::embedded {

// Both credential tables accept a name only in upper case: "ANA" is stored, "ana" fails the CHECK.
// Callers therefore have to convert names with databaseName() before they write or look them up.
const SchemaDefinition& dorvelSchema()
{
    // Deleting a user also removes that user's rows in permissao_empresa, but only on a connection
    // where SQLite's foreign key enforcement is switched on. The index on (prioridade, chave) lets
    // messages be read in priority order, with chave settling ties, without a sort.
    static const SchemaDefinition schema{"dorvel", R"SQL(
CREATE TABLE IF NOT EXISTS usuario_banco (
    usuario      TEXT    NOT NULL PRIMARY KEY CHECK (length(usuario) > 0 AND usuario = upper(usuario)),
    senha_salt   BLOB    NOT NULL,
    senha_hash   BLOB    NOT NULL,
    iteracoes    INTEGER NOT NULL CHECK (iteracoes > 0),
    alterado_em  DATETIME NOT NULL
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS funcao_banco (
    funcao       TEXT    NOT NULL PRIMARY KEY CHECK (length(funcao) > 0 AND funcao = upper(funcao)),
    senha_salt   BLOB    NOT NULL,
    senha_hash   BLOB    NOT NULL,
    iteracoes    INTEGER NOT NULL CHECK (iteracoes > 0),
    alterado_em  DATETIME NOT NULL
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS permissao_empresa (
    usuario         TEXT    NOT NULL REFERENCES usuario_banco (usuario) ON DELETE CASCADE,
    codigo_empresa  INTEGER NOT NULL,
    PRIMARY KEY (usuario, codigo_empresa)
) WITHOUT ROWID;

CREATE TABLE IF NOT EXISTS mensagem_erro (
    chave       TEXT    NOT NULL PRIMARY KEY,
    padrao      TEXT    NOT NULL,
    mensagem    TEXT    NOT NULL,
    prioridade  INTEGER NOT NULL DEFAULT 100
);
)SQL",
                                          R"SQL(
CREATE INDEX IF NOT EXISTS mensagem_erro_prioridade ON mensagem_erro (prioridade, chave);
)SQL"};
    return schema;
}

}  // namespace dorvel::embedded
