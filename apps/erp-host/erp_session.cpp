/*
 * Prepares the one connection that the host and the report module share. The constructor logs in,
 * enables the role when one is configured, then chooses the company and sets it in the database.
 * After that writeHandoff leaves the connection's parameters in the session table for DBSync, and
 * pendingHandoffRows tells how many remain. The queries find the connection by the name "ERP", the
 * one connection_ is made with, so they work only once it is open.
 */
#include "erp_session.h"

#include "platform/db/driver.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

using platform::db::Query;

ErpSession::ErpSession(const HostOptions& options) : options_(options) {
    platform::db::ParameterList params;
    params.set("SERVER NAME", platform::db::serverNameOf(options.database));
    params.set("USER NAME", options.user);
    params.set("PASSWORD", options.password);
    connection_.setParams(params);
    connection_.openOwn();
    // The role comes before the company, because the company queries read an ERP table that on a
    // server only the role may read.
    if (options.rolePassword) {
        Query role("ERP");
        role.setText("SET ROLE " + options.roleName + " IDENTIFIED BY " + *options.rolePassword);
        role.execute();
    }
    company_ = options.company ? permittedCompany(*options.company) : firstPermittedCompany();
    Query q("ERP");
    q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:empresa); END;");
    q.bind("empresa", double(company_));
    q.execute();
}

int ErpSession::permittedCompany(int company) {
    // The module's company list offers only these; it would find nothing else.
    Query q("ERP");
    q.setText(
        "select count(*) n from dorvel_fis.empresa "
        "where codigo_empresa = :empresa and DORVEL.PERMISSAO_EMPRESA(CODIGO_EMPRESA)=1");
    q.bind("empresa", double(company));
    q.open();
    // A company that does not exist and one the user may not see both count 0, and get the same
    // message.
    if (q.field("n").toInt() == 0)
        throw platform::db::DatabaseError("The company " + std::to_string(company) + " is not one the user " +
                                          options_.user + " may see");
    return company;
}

int ErpSession::firstPermittedCompany() {
    Query q("ERP");
    q.setText(
        "select min(codigo_empresa) codigo from dorvel_fis.empresa "
        "where DORVEL.PERMISSAO_EMPRESA(CODIGO_EMPRESA)=1");
    q.open();
    // min over no rows still yields one row, holding null, so null is the sign that no company is
    // permitted. With 3 and 7 permitted the result is 3.
    if (q.field("codigo").isNull())
        throw platform::db::DatabaseError("User " + options_.user + " may not see any company");
    return int(q.field("codigo").toInt());
}

void ErpSession::writeHandoff() {
    const std::pair<std::string, std::string> rows[] = {
        {"SERVER NAME", connection_.params().value("SERVER NAME").value_or("")},
        // No password: the module works on this connection and needs none;
        // a handed-over one would stand in the server's statement log.
        {"USER NAME", options_.user},
        {"LANGUAGE", std::to_string(options_.language)},
        {"DEFAULT COMPANY", std::to_string(company_)},
    };
    Query q("ERP");
    q.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:name, :value, :position)");
    names_.clear();
    int position = 1;
    // One statement is bound anew for each row: the first goes in as "*BDE*SERVER NAME" at
    // position 1, the last at position 4. A name joins names_, without the prefix, only after its
    // insert succeeded.
    for (const auto& [name, value] : rows) {
        q.bind("name", "*BDE*" + name);
        q.bind("value", value);
        q.bind("position", position++);
        q.execute();
        names_.push_back(name);
    }
}

int ErpSession::pendingHandoffRows() {
    Query q("ERP");
    // Asterisks are plain characters in LIKE; only the % matches freely.
    q.setText("select count(*) quantos from dorvel.dorvel_session where name like '*BDE*%'");
    q.open();
    return int(q.field("quantos").toInt());
}

int ErpSession::currentCompany() {
    Query q("ERP");
    q.setText("select DORVEL.PKG_DORVEL.GET_EMPRESA EMPRESA from dual");
    q.open();
    return q.field("EMPRESA").isNull() ? 0 : int(q.field("EMPRESA").toInt());
}
