// Sales schema: products, product receptions, loading manifests, orders and
// the lots shipped on each order item.
#include "db/schema/schema_definition.h"

namespace dorvel::embedded {

// An order number is unique only within its company: companies 1 and 2 may both have order 10, but
// neither may have it twice. findOrder() in the accounting code depends on this to get at most one
// row. The remaining links use the sequencial_ and id_ keys, which are unique in their whole
// table.
const SchemaDefinition& vendasSchema()
{
    // A CHECK rejects a row only when it is false, so especie_animal may also be null although the
    // list names just two values. SQLite does not index the child side of a foreign key by itself,
    // hence indexes such as item_pedido_pedido, which lets orderLines() find an order's items
    // without reading the whole table. In the composite indexes the columns compared for equality
    // come first and the date last, so a date range reads one continuous stretch. The julianday()
    // index serves only queries that contain that same expression; a date at noon gives 0.5 more
    // than at midnight.
    static const SchemaDefinition schema{"dorvel_ven", R"SQL(
CREATE TABLE IF NOT EXISTS produto (
    sequencial_produto  INTEGER NOT NULL PRIMARY KEY,
    codigo_produto      INTEGER NOT NULL UNIQUE,
    descricao           TEXT    NOT NULL,
    especie_volume      TEXT    NOT NULL DEFAULT 'CX',
    unidade             TEXT    NOT NULL DEFAULT 'KG',
    especie_animal      TEXT    CHECK (especie_animal IN ('BOVINO', 'SUINO')),
    peso_medio_caixa    REAL,
    conta_contabil      TEXT
);

CREATE TABLE IF NOT EXISTS recepcao_produto (
    id_recepcao_produto            INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa                 INTEGER NOT NULL,
    id_entidade                    INTEGER,
    data_recepcao                  DATE    NOT NULL,
    nota_fiscal                    TEXT,
    tipo_certificado               TEXT,
    certificado_sanitario          TEXT,
    utiliza_rastreabilidade_abate  INTEGER NOT NULL DEFAULT 0
                                   CHECK (utiliza_rastreabilidade_abate IN (0, 1))
);

CREATE TABLE IF NOT EXISTS romaneio (
    sequencial_romaneio  INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa       INTEGER NOT NULL,
    data                 DATETIME NOT NULL,
    data_saida           DATETIME,
    situacao             TEXT    NOT NULL DEFAULT 'A' CHECK (situacao IN ('A', 'F')),
    lacre_inspecao       TEXT,
    placa_veiculo        TEXT,
    motorista            TEXT
);

CREATE TABLE IF NOT EXISTS pedido (
    sequencial_pedido    INTEGER NOT NULL PRIMARY KEY,
    codigo_empresa       INTEGER NOT NULL,
    numero_pedido        INTEGER NOT NULL,
    cliente              TEXT    NOT NULL,
    data_pedido          DATE    NOT NULL,
    data_faturamento     DATE,
    sequencial_romaneio  INTEGER REFERENCES romaneio (sequencial_romaneio),
    UNIQUE (codigo_empresa, numero_pedido)
);

CREATE TABLE IF NOT EXISTS item_pedido (
    sequencial_item_pedido  INTEGER NOT NULL PRIMARY KEY,
    sequencial_pedido       INTEGER NOT NULL REFERENCES pedido (sequencial_pedido),
    sequencial_produto      INTEGER NOT NULL REFERENCES produto (sequencial_produto),
    quantidade_caixas       INTEGER NOT NULL,
    peso                    REAL    NOT NULL,
    valor_unitario          REAL
);

CREATE TABLE IF NOT EXISTS item_pedido_lote (
    id_item_pedido_lote     INTEGER NOT NULL PRIMARY KEY,
    sequencial_item_pedido  INTEGER NOT NULL REFERENCES item_pedido (sequencial_item_pedido),
    peso                    REAL    NOT NULL
);
)SQL",
                                          R"SQL(
CREATE INDEX IF NOT EXISTS pedido_empresa_faturamento
    ON pedido (codigo_empresa, data_faturamento, sequencial_romaneio);
-- The same range written over day numbers, julianday(data_faturamento), as
-- tools that compare dates with and without a time part write it.
CREATE INDEX IF NOT EXISTS pedido_empresa_faturamento_dia
    ON pedido (codigo_empresa, julianday(data_faturamento));
CREATE INDEX IF NOT EXISTS pedido_romaneio ON pedido (sequencial_romaneio);
CREATE INDEX IF NOT EXISTS item_pedido_pedido ON item_pedido (sequencial_pedido);
CREATE INDEX IF NOT EXISTS item_pedido_lote_item ON item_pedido_lote (sequencial_item_pedido);
CREATE INDEX IF NOT EXISTS romaneio_empresa_situacao_saida
    ON romaneio (codigo_empresa, situacao, data_saida);
CREATE INDEX IF NOT EXISTS recepcao_produto_empresa_data
    ON recepcao_produto (codigo_empresa, data_recepcao);
)SQL"};
    // Returning a reference is sound because the static object lives until the program ends, and
    // its pointers refer to string literals.
    return schema;
}

}  // namespace dorvel::embedded
