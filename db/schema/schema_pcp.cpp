// Production schema: production-table items, traced reception items and the
// production lots (one lot is one box).
#include "db/schema/schema_definition.h"

namespace dorvel::embedded {

// REFERENCES appears only between tables of this schema, since a SQLite foreign key cannot reach
// into another database file. Columns such as id_item_pedido_lote, whose table is in the sales
// schema, are plain integers, and the code that writes them has to keep them valid.
const SchemaDefinition& producaoSchema()
{
    // A search for id_rastreio_origem = 5 can use the partial index, because equality already
    // rules out null; a search for IS NULL cannot. In the two-column indexes the leading column
    // matters: recepcao_item_rastreado_recepcao serves a search by id_recepcao_produto, alone or
    // with sequencial_produto, but is little help for sequencial_produto alone.
    static const SchemaDefinition schema{"dorvel_pcp", R"SQL(
CREATE TABLE IF NOT EXISTS item_tabela_pcp (
    id_item_tabela_pcp  INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa      INTEGER NOT NULL,
    sequencial_produto  INTEGER NOT NULL,
    descricao           TEXT    NOT NULL,
    sif                 INTEGER
);

CREATE TABLE IF NOT EXISTS recepcao_item_rastreado (
    id_recepcao_item_rastreado  INTEGER NOT NULL PRIMARY KEY,
    id_recepcao_produto         INTEGER NOT NULL,
    sequencial_produto          INTEGER NOT NULL,
    quantidade_animais          INTEGER,
    sif                         INTEGER,
    tipo                        TEXT,
    documento                   TEXT,
    data_producao               DATE
);

CREATE TABLE IF NOT EXISTS lote_entrada (
    id_lote_entrada      INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa       INTEGER NOT NULL,
    sequencial_produto   INTEGER NOT NULL,
    id_item_tabela_pcp   INTEGER REFERENCES item_tabela_pcp (id_item_tabela_pcp),
    id_rastreio_origem   INTEGER REFERENCES recepcao_item_rastreado (id_recepcao_item_rastreado),
    id_recepcao_origem   INTEGER,
    id_item_pedido_lote  INTEGER,
    peso                 REAL    NOT NULL,
    data_impressa        DATE    NOT NULL,
    codigo_sif           INTEGER
);
)SQL",
                                          R"SQL(
CREATE INDEX IF NOT EXISTS lote_entrada_item_pedido_lote ON lote_entrada (id_item_pedido_lote);
-- Partial: the report's "id_rastreio_origem is null" must not look selective to the planner.
CREATE INDEX IF NOT EXISTS lote_entrada_rastreio_origem ON lote_entrada (id_rastreio_origem)
    WHERE id_rastreio_origem IS NOT NULL;
CREATE INDEX IF NOT EXISTS recepcao_item_rastreado_recepcao
    ON recepcao_item_rastreado (id_recepcao_produto, sequencial_produto);
CREATE INDEX IF NOT EXISTS item_tabela_pcp_empresa_produto
    ON item_tabela_pcp (codigo_empresa, sequencial_produto);
)SQL"};
    return schema;
}

}  // namespace dorvel::embedded
