#include "test_database.h"

#include "host/data_module.h"
#include "host/module_settings.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <QApplication>
#include <fstream>
#include <gtest/gtest.h>

using platform::db::Connection;
using platform::db::Query;
using testsupport::TempDir;
using testsupport::TestDatabase;

namespace {
ModuleSettings settingsWithRolePassword(const std::string& password) {
    ModuleSettings s;
    s.rolePassword = password;
    return s;
}

int currentCompany() {
    Query q;
    q.setText("select DORVEL.PKG_DORVEL.GET_EMPRESA EMPRESA from dual");
    q.open();
    return int(q.field("EMPRESA").toInt());
}

class DataModule : public ::testing::Test {
protected:
    void TearDown() override { TDataModule_Library::setExecutableFolderForTesting(""); }
    void openOwnConnection(TDataModule_Library& dm, const std::string& defaultCompany) {
        auto params = db.loginParameters();
        if (!defaultCompany.empty()) params.set("DEFAULT COMPANY", defaultCompany);
        dm.Database1.setParams(params);
        dm.Database1.openOwn();
    }
    TestDatabase db;
    TempDir exeFolder;
};
}  // namespace

TEST_F(DataModule, AfterConnectEnablesTheRoleAndSetsTheDefaultCompany) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    TDataModule_Library dm(nullptr, settingsWithRolePassword(TestDatabase::kRolePassword));
    EXPECT_EQ(dm.Database1.params().value("DEFAULT COMPANY"), "1");
    EXPECT_EQ(dm.Database1.params().value("ENABLE BCD"), "FALSE");
    openOwnConnection(dm, "2");
    EXPECT_EQ(currentCompany(), 2);
    dm.SetEmpresa(1);
    EXPECT_EQ(currentCompany(), 1);
}

TEST_F(DataModule, DefaultCompanyThatIsNotANumberMeansCompanyOne) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    TDataModule_Library dm(nullptr, settingsWithRolePassword(TestDatabase::kRolePassword));
    openOwnConnection(dm, "abc");
    EXPECT_EQ(currentCompany(), 1);
}

TEST_F(DataModule, WrongRolePasswordReachesTheCallerAndLeavesTheConnectionOpen) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    TDataModule_Library dm(nullptr, settingsWithRolePassword("WRONGPASSWORD"));
    EXPECT_THROW(openOwnConnection(dm, "2"), platform::db::DatabaseError);
    EXPECT_EQ(dm.Database1.state(), Connection::State::Own);
    EXPECT_EQ(currentCompany(), 0);  // the statements after the failed one did not run
}

TEST_F(DataModule, RoleSettingThatIsNotAPlainNameIsRefused) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    ModuleSettings s = settingsWithRolePassword(TestDatabase::kRolePassword);
    s.roleName = "DORVEL_USER IDENTIFIED BY X; --";
    TDataModule_Library dm(nullptr, s);
    EXPECT_THROW(openOwnConnection(dm, "1"), platform::db::DatabaseError);
}

TEST_F(DataModule, ToolkitTranslationFileIsOptional) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    {
        TDataModule_Library dm(nullptr, ModuleSettings{});
        EXPECT_FALSE(dm.cxLocalizer.isActive());
        EXPECT_EQ(dm.activeLanguage(), 1);
    }
    std::ofstream(exeFolder.path() / "traducaodevexpress.ini") << "[English]\nCancel=Cancel\n"
                                                                  "[Português]\nCancel=Cancelar\n";
    {
        TDataModule_Library dm(nullptr, ModuleSettings{});
        EXPECT_TRUE(dm.cxLocalizer.isActive());
        EXPECT_EQ(dm.cxLocalizer.selectedLanguage(), 1);  // position 1, counted from 0
        EXPECT_EQ(dm.cxLocalizer.translate("QPlatformTheme", "Cancel"), "Cancelar");
    }
    std::ofstream(exeFolder.path() / "traducaodevexpress.ini") << "[Único]\nCancel=Anular\n";
    {
        TDataModule_Library dm(nullptr, ModuleSettings{});
        EXPECT_EQ(dm.cxLocalizer.selectedLanguage(), 0);  // clamped to the one language there is
    }
    std::ofstream(exeFolder.path() / "traducaodevexpress.ini") << "not an ini file\n";
    EXPECT_THROW(TDataModule_Library(nullptr, ModuleSettings{}), std::runtime_error);
}
