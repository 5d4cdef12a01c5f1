// Drives librelatorios.so as a host does: dlopen, handoff rows, DBSync,
// LibExit, unload.
#include "test_database.h"

#include "loaded_module.h"
#include "module_dialogs.h"
#include "platform/core/module_error.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_session.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>

#include <dlfcn.h>
#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::Query;
using testsupport::HostConnection;
using testsupport::TestDatabase;

namespace {

void writeHandoff(HostConnection& host, const std::vector<std::pair<std::string, std::string>>& rows) {
    Query q(host.alias());
    q.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values (:n, :v, :p)");
    int position = 1;
    for (const auto& [name, value] : rows) {
        q.bind("n", "*BDE*" + name);
        q.bind("v", value);
        q.bind("p", position++);
        q.execute();
    }
}

long long handoffRows(HostConnection& host) {
    Query q(host.alias());
    q.setText("select count(*) n from dorvel.dorvel_session where name like '*BDE*%'");
    q.open();
    return q.field("n").toInt();
}
}  // namespace

TEST(ModuleCallOrder, LoadSyncAgainExitAndRefuseLateCalls) {
    TestDatabase db;
    HostConnection host(db);
    testsupport::LoadedModule module(RELATORIOS_MODULE_PATH);
    ASSERT_NE(module.handle, nullptr) << dlerror();
    ASSERT_TRUE(module.DBSync && module.ShowR203 && module.LibExit);

    // No application object yet: loading made none, and the data module waits
    // for the first export, which makes the application object it needs.
    EXPECT_EQ(QCoreApplication::instance(), nullptr) << "loading the module made an application object";
    EXPECT_TRUE(platform::db::aliases::findAll("Data_Base").empty());

    writeHandoff(host, {{"SERVER NAME", db.serverName()}, {"LANGUAGE", "2"}, {"DEFAULT COMPANY", "2"}});
    module.DBSync(0, host.handle(), 0);
    EXPECT_NE(qobject_cast<QApplication*>(QCoreApplication::instance()), nullptr);
    // Its connection is reachable by alias; the module's names are its own,
    // so the test finds it among all.
    ASSERT_EQ(platform::db::aliases::findAll("Data_Base").size(), 1u);
    Connection& database1 = *platform::db::aliases::findAll("Data_Base").front();
    EXPECT_EQ(database1.state(), Connection::State::Attached);
    EXPECT_EQ(handoffRows(host), 0);
    EXPECT_EQ(database1.params().text(), "SERVER NAME=" + db.serverName() + "\r\nLANGUAGE=2\r\nDEFAULT COMPANY=2\r\n");
    // The module's language is its own; the host sees it in the toolkit's default locale.
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);

    // A second DBSync closes what the first left open and reads the new rows.
    Query open("Data_Base", database1.scope());
    open.setText("select codigo_empresa from dorvel_fis.empresa");
    open.open();
    writeHandoff(host, {{"LANGUAGE", "abc"}});
    module.DBSync(0, host.handle(), 0);
    EXPECT_FALSE(open.isOpen());
    EXPECT_EQ(database1.params().text(), "LANGUAGE=abc\r\n");
    EXPECT_EQ(QLocale().language(), QLocale::Portuguese);

    // No handoff rows: an empty parameter list and Portuguese.
    module.DBSync(0, host.handle(), 0);
    EXPECT_TRUE(database1.params().empty());
    EXPECT_EQ(QLocale().language(), QLocale::Portuguese);

    // Handles that are not the host's are refused with a clear error.
    try {
        module.DBSync(0, 424242, 0);
        ADD_FAILURE() << "an unknown handle was accepted";
    } catch (const platform::db::DatabaseError& e) {
        // In the module's language, Portuguese while the handoff named none.
        EXPECT_NE(std::string(e.what()).find("Identificador de banco de dados 424242 inválido"), std::string::npos)
            << e.what();
    }
    Connection otherSession("OTHER_SESSION_HOST", "Session2");
    otherSession.setParams(db.loginParameters());
    otherSession.openOwn();
    try {
        module.DBSync(0, otherSession.handle(), 0);
        ADD_FAILURE() << "a handle of another platform session was accepted";
    } catch (const platform::db::DatabaseError& e) {
        EXPECT_STREQ(e.what(), "Database handle owned by a different session");
    }

    // The report window: modal through the clock check, or free.
    writeHandoff(host, {{"LANGUAGE", "1"}});
    module.DBSync(0, host.handle(), 0);
    {
        testsupport::ModuleDialogs modal;
        QString title;
        modal.then([&](QDialog& window) { title = window.windowTitle(); });
        module.ShowR203(0, 1);
        EXPECT_EQ(modal.count(), 1);
        EXPECT_EQ(title, "R203 - Relatório de Carregamento");

        // Only the embedded engine's clock can be moved away from the desk's.
        if (db.engine() == testsupport::Engine::Embedded) {
            platform::db::sqlite::setServerClockOffset(3 * 3600 + 120);
            module.ShowR203(0, 1);
            platform::db::sqlite::setServerClockOffset(0);
            EXPECT_EQ(modal.count(), 1);  // not shown
            ASSERT_EQ(modal.messages().size(), 1);
            EXPECT_EQ(modal.messages().last(), "Data/hora do servidor é muito diferente do computador local.");
        }

        module.ShowR203(0, 0);
        module.ShowR203(0, 0);
        int freeWindows = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == "F_RRelatorioCarregamentoRastreabilidade" && w->isVisible()) ++freeWindows;
        EXPECT_EQ(freeWindows, 2);
        EXPECT_EQ(modal.count(), 1);
    }

    module.LibExit();  // the free windows, with their open queries, go too
    EXPECT_TRUE(platform::db::aliases::findAll("Data_Base").empty());  // data module released
    EXPECT_THROW(module.DBSync(0, host.handle(), 0), platform::ModuleError);
    EXPECT_THROW(module.LibExit(), platform::ModuleError);
    module.unload();
}
