/*
 * Defines the shared messages once, each in Portuguese, Spanish and English. The header's extern
 * declarations must come first: without them these const objects would be private to this
 * translation unit and users would fail to link.
 */
#include "platform/db/messages.h"

namespace platform::db {

const Message kNoSqlStatement{"A consulta não tem nenhum comando SQL", "La consulta no tiene ninguna sentencia SQL",
                              "The query has no SQL statement"};
const Message kRowsNeedOneStatement{"Uma consulta que retorna linhas deve ser um único comando SQL",
                                    "Una consulta que devuelve filas debe ser una única sentencia SQL",
                                    "A query that returns rows must be a single SQL statement"};
const Message kOutOfMemory{"memória insuficiente", "memoria insuficiente", "out of memory"};

}  // namespace platform::db
