// A connection lost part-way through the module's work: from its Nth
// statement on, the server answers nothing. The session is lost while the
// module adopts it, reads the companies, runs a search, runs the report or
// translates the error it is about to show. For every N the host's calls
// return (or throw to the host), the person sees the server's reason, and
// nothing crashes; with the connection back, the next call works again.
#include "temp_dir.h"

#include "db/demo/demo_data.h"
#include "db/erp_database.h"

#include "loaded_module.h"
#include "module_dialogs.h"
#include "platform/db/connection.h"
#include "platform/db/driver.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/session.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QToolButton>

#include <dlfcn.h>
#include <gtest/gtest.h>

using platform::db::Cursor;
using platform::db::DatabaseError;
using platform::db::Session;
using platform::db::Value;

namespace {

const char* const kLoss = "server closed the connection unexpectedly";

// The statements the server still answers: negative while the connection holds.
long statementsLeft = -1;
long statementsRun = 0;
long statementsRefused = 0;
// Where the report's own query came in the session (counted from 0), -1: not yet.
long reportQueryAt = -1;

void spendOneStatement() {
    if (statementsLeft == 0) {
        ++statementsRefused;
        throw DatabaseError(kLoss, "08006");
    }
    if (statementsLeft > 0) --statementsLeft;
    ++statementsRun;
}

class LosingCursor : public Cursor {
public:
    explicit LosingCursor(std::unique_ptr<Cursor> rows) : rows_(std::move(rows)) {}
    bool step() override {
        if (statementsLeft == 0) {  // lost while the rows were being read
            ++statementsRefused;
            throw DatabaseError(kLoss, "08006");
        }
        return rows_->step();
    }
    int columnCount() const override { return rows_->columnCount(); }
    std::string columnName(int column) const override { return rows_->columnName(column); }
    Value value(int column) const override { return rows_->value(column); }

private:
    std::unique_ptr<Cursor> rows_;
};

class LosingSession : public Session {
public:
    explicit LosingSession(std::shared_ptr<Session> server) : server_(std::move(server)) {}
    std::unique_ptr<Cursor> open(const std::string& sql, const std::vector<Value>& values) override {
        if (sql.find("lacre_inspecao") != std::string::npos) reportQueryAt = statementsRun;
        spendOneStatement();
        return std::make_unique<LosingCursor>(server_->open(sql, values));
    }
    void execute(const std::string& sql, const std::vector<Value>& values) override {
        spendOneStatement();
        server_->execute(sql, values);
    }
    void setCancelCheck(CancelCheck check) override { server_->setCancelCheck(std::move(check)); }

private:
    std::shared_ptr<Session> server_;
};

// Serves "lost:FOLDER" with the embedded engine on FOLDER, through a
// session that can be lost.
class LosingDriver : public platform::db::Driver {
public:
    static constexpr std::string_view kPrefix = "lost:";
    bool accepts(std::string_view serverName) const override { return serverName.starts_with(kPrefix); }
    std::shared_ptr<Session> open(const platform::db::ParameterList& params) const override {
        const std::string folder = params.value("SERVER NAME").value_or("").substr(kPrefix.size());
        platform::db::ParameterList own = params;
        own.set("SERVER NAME", folder);
        return std::make_shared<LosingSession>(platform::db::driverFor(folder)->open(own));
    }
};

void writeHandoff(const std::string& alias, const std::string& serverName) {
    platform::db::Query q(alias);
    q.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:n, :v, :p)");
    int position = 1;
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"SERVER NAME", serverName},
                                      {"LANGUAGE", "1"},
                                      {"DEFAULT COMPANY", "1"}}) {
        q.bind("n", "*BDE*" + name);
        q.bind("v", value);
        q.bind("p", position++);
        q.execute();
    }
}

void click(QWidget& window, const char* button) {
    auto* b = window.findChild<QToolButton*>(QLatin1String(button));
    ASSERT_NE(b, nullptr) << button;
    QTest::mouseClick(b, Qt::LeftButton);
    QApplication::processEvents();
}

// What one host session saw: the error the host caught, the texts of the
// error dialogs and message boxes the person saw.
struct Seen {
    std::string caughtByHost;
    QStringList errorDialogs;
    QStringList messageBoxes;
    int reportWindows = 0;
    int previews = 0;

    bool mentions(const QString& text) const {
        return QString::fromStdString(caughtByHost).contains(text) ||
               errorDialogs.join(QLatin1Char('\n')).contains(text) ||
               messageBoxes.join(QLatin1Char('\n')).contains(text);
    }
};

// The newest manifest of company 1 with lots loaded: a report with pages.
long long manifestWithLots(const std::string& alias) {
    platform::db::Query q(alias);
    q.setText(
        "select max(p.sequencial_romaneio) r from dorvel_ven.pedido p "
        "where p.codigo_empresa = 1 and exists (select 1 from dorvel_ven.item_pedido i "
        "join dorvel_ven.item_pedido_lote ipl on ipl.sequencial_item_pedido = i.sequencial_item_pedido "
        "where i.sequencial_pedido = p.sequencial_pedido)");
    q.open();
    return q.field("r").toInt();
}

// The host's usual session: DBSync, the report window modal; in the window
// the person types a manifest, opens the manifest search, then asks for the
// preview of the manifest's report.
Seen runHostSession(testsupport::LoadedModule& module, std::uintptr_t databaseHandle, long long manifest) {
    Seen seen;
    testsupport::ModuleDialogs modal;
    std::function<void(QDialog&)> person = [&](QDialog& dialog) {
        if (dialog.objectName() == QLatin1String("F_Erro")) {
            if (auto* memo = dialog.findChild<QPlainTextEdit*>(QStringLiteral("Memo1")))
                seen.errorDialogs << memo->toPlainText();
        } else if (dialog.objectName() == QLatin1String("F_Preview")) {
            ++seen.previews;
        } else if (dialog.objectName() == QLatin1String("F_RRelatorioCarregamentoRastreabilidade")) {
            ++seen.reportWindows;
            auto* number = dialog.findChild<QLineEdit*>(QStringLiteral("edtRomaneio"));
            ASSERT_NE(number, nullptr);
            number->setFocus();
            number->selectAll();
            QTest::keyClicks(number, QString::number(manifest));
            if (auto* company = dialog.findChild<QWidget*>(QStringLiteral("DBLookupComboBox1")))
                company->setFocus();  // leaving the field looks the manifest up
            QApplication::processEvents();
            click(dialog, "b_romaneio");   // the search: cancelled once shown
            click(dialog, "B_Visualiza");  // the preview: closed once shown
        }
    };
    for (int i = 0; i < 8; ++i) modal.then(person);
    try {
        module.DBSync(0, databaseHandle, 0);
        module.ShowR203(0, 1);
    } catch (const std::exception& e) {
        seen.caughtByHost = e.what();
    }
    seen.messageBoxes = modal.messages();
    return seen;
}

}  // namespace

TEST(ConnectionLoss, AtEveryStatementTheReasonReachesThePersonOrTheHostAndNothingCrashes) {
    dorvel::registerDatabaseEngines();
    const platform::db::DriverRegistration losing(std::make_unique<LosingDriver>());
    const testsupport::TempDir folder;
    dorvel::embedded::DemoOptions demo;
    demo.lots = 4000;
    demo.seed = 11;
    dorvel::embedded::buildDemoDatabase(folder.path(), demo);
    const std::string serverName = std::string(LosingDriver::kPrefix) + folder.path().string();
    platform::db::Connection host("HOST_LOSING");
    platform::db::ParameterList params;
    params.set("SERVER NAME", serverName);
    params.set("USER NAME", "demo");
    params.set("PASSWORD", demo.password);
    host.setParams(params);
    host.openOwn();
    {
        platform::db::Query company(host.databaseName());  // the company the ERP has chosen
        company.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(1); END;");
        company.execute();
    }
    const long long manifest = manifestWithLots(host.databaseName());
    ASSERT_GT(manifest, 0);

    testsupport::LoadedModule module(RELATORIOS_MODULE_PATH);
    ASSERT_NE(module.handle, nullptr) << dlerror();
    ASSERT_TRUE(module.DBSync && module.ShowR203 && module.LibExit);

    // A host without an application object: the module makes its own at its
    // first call, and the sessions below watch its windows through it.
    writeHandoff(host.databaseName(), serverName);
    module.DBSync(0, host.handle(), 0);
    ASSERT_NE(QCoreApplication::instance(), nullptr);

    // With the connection holding: what the session asks of the server.
    writeHandoff(host.databaseName(), serverName);
    statementsRun = statementsRefused = 0;
    reportQueryAt = -1;
    const Seen healthy = runHostSession(module, host.handle(), manifest);
    const long total = statementsRun;
    const long reportQuery = reportQueryAt;
    ASSERT_GE(reportQuery, 0) << "the report's query was not recognised";
    ASSERT_EQ(healthy.reportWindows, 1);
    ASSERT_EQ(healthy.previews, 1) << healthy.messageBoxes.join('\n').toStdString();
    ASSERT_TRUE(healthy.caughtByHost.empty()) << healthy.caughtByHost;
    ASSERT_TRUE(healthy.errorDialogs.isEmpty()) << healthy.errorDialogs.join('\n').toStdString();
    ASSERT_GT(total, 5) << "the session asks the server too little for this test to mean anything";

    for (long n = 0; n < total; ++n) {
        statementsLeft = -1;
        writeHandoff(host.databaseName(), serverName);
        statementsRun = statementsRefused = 0;
        statementsLeft = n;
        const Seen seen = runHostSession(module, host.handle(), manifest);
        statementsLeft = -1;
        SCOPED_TRACE("connection lost at statement " + std::to_string(n + 1) + " of " + std::to_string(total));
        ASSERT_GT(statementsRefused, 0);
        EXPECT_TRUE(seen.mentions(QString::fromUtf8(kLoss)))
            << "host: " << seen.caughtByHost << "\ndialogs: " << seen.errorDialogs.join('\n').toStdString()
            << "\nboxes: " << seen.messageBoxes.join('\n').toStdString();
        EXPECT_LE(seen.reportWindows, 1);
        // Lost before or while the report's rows were read: no preview.
        if (n <= reportQuery + 1) EXPECT_EQ(seen.previews, 0) << "a preview of rows that were not all read";
    }

    // The connection is back: the same host carries on.
    writeHandoff(host.databaseName(), serverName);
    const Seen again = runHostSession(module, host.handle(), manifest);
    EXPECT_EQ(again.reportWindows, 1);
    EXPECT_EQ(again.previews, 1);
    EXPECT_TRUE(again.caughtByHost.empty()) << again.caughtByHost;
    EXPECT_TRUE(again.errorDialogs.isEmpty()) << again.errorDialogs.join('\n').toStdString();
    module.LibExit();
}
