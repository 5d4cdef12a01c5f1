// Materials schema: suppliers.
#include "db/schema/schema_definition.h"

namespace dorvel::embedded {

// cnpj_cpf is UNIQUE yet may be null. SQLite treats nulls as distinct, so several suppliers can be
// without one, while a repeated value is refused.
const SchemaDefinition& materiaisSchema()
{
    static const SchemaDefinition schema{"dorvel_mat", R"SQL(
CREATE TABLE IF NOT EXISTS fornecedor (
    id_entidade   INTEGER NOT NULL PRIMARY KEY,
    razao_social  TEXT    NOT NULL,
    cnpj_cpf      TEXT    UNIQUE,
    cidade        TEXT,
    uf            TEXT,
    sif           INTEGER
);
)SQL",
                                          ""};
    return schema;
}

}  // namespace dorvel::embedded
