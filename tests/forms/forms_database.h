#pragma once
#include "test_database.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/error_handler.h"
#include "qt_app.h"

#include <memory>
#include <string>
#include <vector>

// A real embedded database for the window tests: the module's connection
// "Data_Base" opened on it, and a table of look-up rows
// dorvel_ven.pesquisa_teste (CODIGO, NOME, CIDADE, VALOR, ATIVO).
class FormsDatabase {
public:
    FormsDatabase() {
        testApp();
        db_.sql(
            "CREATE TABLE dorvel_ven.pesquisa_teste (codigo INTEGER, nome TEXT, cidade TEXT, valor REAL, "
            "ativo INTEGER);"
            "INSERT INTO dorvel_ven.pesquisa_teste VALUES "
            "(1, 'Açougue Central', 'São Paulo', 10.5, 1),"
            "(2, 'Frigorífico Alfa', 'Campinas', 20, 1),"
            "(3, 'Frigorífico Beta', 'Santos', 30, 0),"
            "(4, 'Mercado D''Ávila', 'São Paulo', 40, 1),"
            "(5, 'açaí do norte', 'Belém', NULL, 0),"
            "(6, 'Laticínios União', NULL, 60, 1);");
        connection_ = std::make_unique<platform::db::Connection>("Data_Base");
        connection_->setParams(db_.loginParameters());
        connection_->openOwn();
    }
    ~FormsDatabase() { platform::ui::setErrorHandler({}); }

    testsupport::TestDatabase& database() { return db_; }
    platform::db::Connection& connection() { return *connection_; }

    // Adds n rows numbered from `from` (names "Item <n>").
    void addRows(int from, int n) {
        db_.sql("WITH RECURSIVE seq(i) AS (SELECT " + std::to_string(from) +
                " UNION ALL SELECT i + 1 FROM seq WHERE i < " + std::to_string(from + n - 1) +
                ") INSERT INTO dorvel_ven.pesquisa_teste SELECT i, 'Item ' || i, 'Cidade ' || (i % 50), i * 1.5, i % 2 "
                "FROM seq;");
    }

    // Every value of one column of a query, as texts.
    static std::vector<std::string> column(const std::string& sql, int index = 0) {
        platform::db::Query q;
        q.setText(sql);
        q.open();
        std::vector<std::string> values;
        for (; !q.eof(); q.next()) values.push_back(q.field(index).toString());
        return values;
    }

private:
    testsupport::TestDatabase db_;
    std::unique_ptr<platform::db::Connection> connection_;
};

// Records what reaches the application-level error handler.
struct RecordedErrors {
    std::vector<std::string> messages;
    std::vector<int> waitCursorDepth;  // at the moment each error arrived
    RecordedErrors();
};
