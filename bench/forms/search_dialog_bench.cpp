// Times the search dialogs over a query of 200,000 rows on an embedded
// database built in a temporary folder: opening the look-up, searches that
// find many rows, one row or none, a title-click ordering, and reading every
// row. Prints the figures; never fails.
#include "db/accounts.h"
#include "db/attached_database.h"
#include "db/erp_database.h"
#include "db/schema.h"
#include "forms/data/db_grid.h"
#include "forms/search/pesquisa_global5.h"
#include "forms/search/pesquisa_global5_report.h"
#include "platform/db/connection.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/testing/scripted_modal.h"

#include <sqlite3.h>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolButton>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// The title-click label in main() spells this number out, so the two must change together.
constexpr int kRows = 200000;

// The order matters: the schema files must exist before they are attached, and the user is added
// here because main() logs in with the same name and password.
void buildDatabase(const std::string& dir) {
    dorvel::embedded::createSchema(dir);
    dorvel::embedded::AttachedDatabase db(dir);
    dorvel::embedded::addUser(db.handle(), "BENCH", "bench-password");
    // The recursive query counts from 1 to kRows and derives each column from the counter. Row 42
    // is 'Romaneio 42', 'Cidade 42', 52.5 and inactive. Each of the 500 cities gets 400 rows, and
    // the odd half of the rows is active.
    const std::string sql =
        "CREATE TABLE dorvel_ven.bench_romaneio (numero INTEGER, descricao TEXT, cidade TEXT, peso REAL, ativo "
        "INTEGER);"
        "WITH RECURSIVE seq(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM seq WHERE i < " +
        std::to_string(kRows) +
        ") INSERT INTO dorvel_ven.bench_romaneio SELECT i, 'Romaneio ' || i, 'Cidade ' || (i % 500), i * 1.25, i % 2 "
        "FROM seq;";
    // SQLite allocates the message, so it is released with sqlite3_free(). Without the table there
    // is nothing to time, hence the exit.
    char* error = nullptr;
    if (sqlite3_exec(db.handle(), sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "cannot build the bench database: %s\n", error ? error : "?");
        sqlite3_free(error);
        std::exit(1);
    }
}

// Runs from its construction and is never stopped, so the place of the declaration decides what is
// measured.
struct Timer {
    QElapsedTimer t;
    Timer() { t.start(); }
    double ms() const { return double(t.nsecsElapsed()) / 1e6; }
};

void print(const char* what, double ms, const std::string& detail = {}) {
    std::printf("  %-52s %9.1f ms  %s\n", what, ms, detail.c_str());
}

}  // namespace

int main() {
    // Qt needs the application object before any widget is created.
    platform::ui::Application::instance().ensureQApplication();
    dorvel::registerDatabaseEngines();
    // Declared before the connection and the dialogs, so it is destroyed after them and the folder
    // is removed last.
    QTemporaryDir dir;
    Timer build;
    buildDatabase(dir.path().toStdString());
    std::printf("search dialog over %d rows (database built in %.0f ms)\n", kRows, build.ms());

    platform::db::Connection connection("Data_Base");
    platform::db::ParameterList params;
    params.set("SERVER NAME", dir.path().toStdString());
    params.set("USER NAME", "BENCH");
    params.set("PASSWORD", "bench-password");
    connection.setParams(params);
    connection.openOwn();

    // The column order here fixes the indexes used below: 1 is Descrição, 2 is Cidade.
    const std::string sql =
        "SELECT numero AS \"Número\", descricao AS \"Descrição\", cidade AS \"Cidade\", peso AS \"Peso\" "
        "FROM dorvel_ven.bench_romaneio";
    TF_PesquisaGlobal5 dialog;
    const auto rows = [&] { return dialog.DBGrid1->dataModel().rowCount(); };
    platform::ui::ScriptedModal modal;
    Timer opening;
    double openMs = 0;
    // Queued before Open() because the steps run while the dialog is up. The lambda captures
    // locals by reference, so they must stay alive until Open() returns. Its first act is to read
    // the opening time.
    modal.then([&](QDialog&) {
        openMs = opening.ms();
        print("TF_PesquisaGlobal5::Open until shown", openMs, std::to_string(rows()) + " rows fetched");

        struct Search {
            const char* label;
            int column;         // in the column list
            int operatorIndex;  // in the operator list
            const char* text;
        };
        // By the generated data, 111 descriptions start with "Romaneio 1999" (1999, 19990 to 19999
        // and 199900 to 199999), 560 contain 777, 400 rows are in Cidade 42 and none ends in
        // "nada".
        const Search searches[] = {
            {"search Descrição Iniciado \"romaneio 1999\"", 1, 0, "romaneio 1999"},
            {"search Descrição Contendo \"777\"", 1, 2, "777"},
            {"search Cidade = \"Cidade 42\"", 2, 3, "Cidade 42"},
            {"search Descrição Finalizado \"nada\" (no row)", 1, 1, "nada"},
        };
        for (const Search& s : searches) {
            dialog.ComboBox1->setCurrentIndex(s.column);
            dialog.ComboBox2->setCurrentIndex(s.operatorIndex);
            dialog.Word_Search->setText(QString::fromUtf8(s.text));
            // Started after the criteria are set, so only the search itself is timed.
            Timer t;
            dialog.B_LocalizaClick(dialog.B_Localiza);
            print(s.label, t.ms(), std::to_string(rows()) + " rows fetched");
        }
        // The last search above found nothing. This one matches every row again, so that the
        // ordering and the full read have the whole table to work on.
        dialog.ComboBox2->setCurrentIndex(2);
        dialog.Word_Search->setText("Romaneio");
        dialog.B_LocalizaClick(dialog.B_Localiza);
        Timer order;
        dialog.DBGrid1TitleClick(2);
        print("title click on Cidade (orders all 200,000 rows)", order.ms(), std::to_string(rows()) + " rows fetched");
        Timer all;
        dialog.DBGrid1->dataModel().fetchAll();
        print("reading every row into the grid", all.ms(), std::to_string(rows()) + " rows");
        dialog.B_CancelaClick(dialog.B_Cancela);
    });
    dialog.Open(sql, 1, 2, 1, pgWordSearch, {});

    TF_PesquisaGlobal5Report report;
    report.parametrosPesquisa.Sql =
        "SELECT 0 AS SEL, numero, descricao, cidade, ativo AS ATIVO FROM dorvel_ven.bench_romaneio";
    report.parametrosPesquisa.utilizaMultiplasSelecao = true;
    Timer reportOpening;
    // The same scripted modal serves the second dialog. The steps are queued again before its
    // Open().
    modal.then([&](QDialog&) {
        print("TF_PesquisaGlobal5Report::Open until shown", reportOpening.ms(),
              std::to_string(report.rows().rowCount()) + " rows fetched, active only");
        Timer ticks;
        report.b_SelecionarTodosClick(nullptr);
        print("select all (reads and ticks every active row)", ticks.ms(),
              std::to_string(report.rows().rowCount()) + " rows");
        report.B_CancelaClick(nullptr);
    });
    report.Open();
    return 0;
}
