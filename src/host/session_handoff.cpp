/*
 * Drains the handoff rows into one text: they are read to the end before the same filter deletes
 * them, so the parameters are handed over once.
 */
#include "host/session_handoff.h"

#include "dbhelpers/query_helpers.h"
#include "platform/db/query.h"

std::string LeParametrosSessao() {
    platform::db::Query q("data_base");
    q.setText("select * from dorvel.dorvel_session where name like '*BDE*%' order by n_value");
    q.open();
    std::string list;
    for (; !q.eof(); q.next()) {
        list += SubstituiTodos(q.field("NAME").toString(), "*BDE*", "") + "=" + q.field("C_VALUE").toString();
        list += "\r\n";
    }
    q.setText("delete dorvel.dorvel_session where name like '*BDE*%'");
    q.execute();
    return list;
}
