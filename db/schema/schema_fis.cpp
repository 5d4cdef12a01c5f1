// Fiscal schema: companies and the accounting ledger.
#include "db/schema/schema_definition.h"

namespace dorvel::embedded {

// post() in the accounting code writes lancamento_contabil without giving id_lancamento; as an
// INTEGER PRIMARY KEY it is then numbered by SQLite.
const SchemaDefinition& fiscalSchema()
{
    // The index holds the three columns by which post() deletes an earlier posting. It is not
    // UNIQUE because one document takes several rows: a debit 'D' and one credit 'C' for each
    // revenue account.
    static const SchemaDefinition schema{"dorvel_fis", R"SQL(
CREATE TABLE IF NOT EXISTS empresa (
    codigo_empresa  INTEGER NOT NULL PRIMARY KEY,
    razao_social    TEXT    NOT NULL,
    nome_fantasia   TEXT,
    cnpj            TEXT    UNIQUE,
    cidade          TEXT,
    uf              TEXT,
    sif             INTEGER,
    conta_clientes  TEXT,
    logotipo        BLOB
);

CREATE TABLE IF NOT EXISTS lancamento_contabil (
    id_lancamento   INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa  INTEGER NOT NULL REFERENCES empresa (codigo_empresa),
    data            DATE    NOT NULL,
    especie         TEXT    NOT NULL,
    documento       TEXT    NOT NULL,
    conta_contabil  TEXT    NOT NULL,
    natureza        TEXT    NOT NULL CHECK (natureza IN ('D', 'C')),
    valor           REAL    NOT NULL,
    historico       TEXT
);
)SQL",
                                          R"SQL(
CREATE INDEX IF NOT EXISTS lancamento_contabil_documento
    ON lancamento_contabil (codigo_empresa, especie, documento);
)SQL"};
    return schema;
}

}  // namespace dorvel::embedded
