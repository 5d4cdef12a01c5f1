/*
 * Checks how the data module prepares a connection it opens itself, which role settings it refuses
 * and in which language it speaks. A test first points the module at a temporary executable
 * folder, because the constructor already looks there for the translation file. It then sets the
 * login parameters and opens the connection, which enables the role and sets the company, and
 * reads the outcome back from the database or from the exception. The executable folder and the
 * message language outlive a module, so they are reset after use.
 */
#include "test_database.h"

#include "forms/dateedit/date_edit.h"
#include "host/data_module.h"
#include "host/module_settings.h"
#include "platform/core/day_count.h"
#include "platform/core/message_language.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QCalendarWidget>
#include <fstream>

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

// Asks the database, not the module, so a test sees the company that really took effect in the
// session.
int currentCompany() {
    Query q;
    q.setText("select DORVEL.PKG_DORVEL.GET_EMPRESA EMPRESA from dual");
    q.open();
    return int(q.field("EMPRESA").toInt());
}

class DataModule : public ::testing::Test {
protected:
    // The folder is static and would outlast the test, while the directory it names goes away with
    // the fixture.
    void TearDown() override { TDataModule_Library::setExecutableFolderForTesting(""); }
    // The parameters must be in place before openOwn, since the company is taken from them during
    // the opening. Errors from that step pass through to the caller.
    void openOwnConnection(TDataModule_Library& dm, const std::string& defaultCompany) {
        auto params = db.loginParameters();
        if (!defaultCompany.empty()) params.set("DEFAULT COMPANY", defaultCompany);
        dm.Database1.setParams(params);
        dm.Database1.openOwn();
    }
    // Declared first and so destroyed last. The modules are locals of the tests and are gone
    // before either member.
    TestDatabase db;
    TempDir exeFolder;
};
}  // namespace

TEST_F(DataModule, AfterConnectEnablesTheRoleAndSetsTheDefaultCompany) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    TDataModule_Library dm(nullptr, settingsWithRolePassword(TestDatabase::kRolePassword));
    // Construction alone fills in these defaults, before any connection exists.
    EXPECT_EQ(dm.Database1.params().value("DEFAULT COMPANY"), "1");
    EXPECT_EQ(dm.Database1.params().value("ENABLE BCD"), "FALSE");
    // Company 2 differs from the default 1, so reading 2 back proves that the parameter was used.
    openOwnConnection(dm, "2");
    EXPECT_EQ(currentCompany(), 2);
    dm.SetEmpresa(1);
    EXPECT_EQ(currentCompany(), 1);
}

TEST_F(DataModule, DefaultCompanyThatIsNotANumberMeansCompanyOne) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    TDataModule_Library dm(nullptr, settingsWithRolePassword(TestDatabase::kRolePassword));
    // The text falls back to 1 instead of raising an error. A session where no company was set
    // would read 0, as the wrong password test shows.
    openOwnConnection(dm, "abc");
    EXPECT_EQ(currentCompany(), 1);
}

TEST_F(DataModule, WrongRolePasswordReachesTheCallerAndLeavesTheConnectionOpen) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    TDataModule_Library dm(nullptr, settingsWithRolePassword("WRONGPASSWORD"));
    EXPECT_THROW(openOwnConnection(dm, "2"), platform::db::DatabaseError);
    // A caller that catches the error still holds an open connection.
    EXPECT_EQ(dm.Database1.state(), Connection::State::Own);
    EXPECT_EQ(currentCompany(), 0);  // the statements after the failed one did not run
}

TEST_F(DataModule, RoleSettingThatIsNotAPlainNameIsRefused) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    ModuleSettings s = settingsWithRolePassword(TestDatabase::kRolePassword);
    // The blank, the semicolon and the hyphens fall outside the permitted letters, digits, '_',
    // '$' and '#'. The password is the right one, so only the name can be the cause.
    s.roleName = "DORVEL_USER IDENTIFIED BY X; --";
    TDataModule_Library dm(nullptr, s);
    EXPECT_THROW(openOwnConnection(dm, "1"), platform::db::DatabaseError);
}

// The refusal of a setting that is not a plain name is said in the module's
// language and names the setting to correct.
TEST_F(DataModule, TheRefusalOfARoleSettingNamesTheSettingInTheModulesLanguage) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    ModuleSettings badName = settingsWithRolePassword(TestDatabase::kRolePassword);
    badName.roleName = "DORVEL_USER IDENTIFIED BY X; --";
    // Keeps the default role name, as badName keeps the right password, so each case has a single
    // cause for refusal.
    const ModuleSettings badPassword = settingsWithRolePassword("x; drop table t");
    struct Case {
        const ModuleSettings& settings;
        const char* texts[3];  // Portuguese, Spanish, English
    };
    const Case cases[] = {
        {badName,
         {"O nome da função configurado só pode conter letras, dígitos, '_', '$' e '#'",
          "El nombre del rol configurado solo puede contener letras, dígitos, '_', '$' y '#'",
          "The configured role name may hold only letters, digits, '_', '$' and '#'"}},
        {badPassword,
         {"A senha da função configurada só pode conter letras, dígitos, '_', '$' e '#'",
          "La contraseña del rol configurada solo puede contener letras, dígitos, '_', '$' y '#'",
          "The configured role password may hold only letters, digits, '_', '$' and '#'"}},
    };
    const int before = platform::messageLanguage();
    for (const Case& c : cases) {
        for (int language : {1, 2, 3}) {
            // A new module for each language, so that no attempt starts from a connection an
            // earlier one left open.
            TDataModule_Library dm(nullptr, c.settings);
            // Comes before the opening, because the refusal is worded in the language in force
            // when it is thrown.
            dm.setActiveLanguage(language);
            try {
                openOwnConnection(dm, "1");
                ADD_FAILURE() << "the connection opened: " << c.texts[language - 1];
            } catch (const platform::db::DatabaseError& e) {
                // Languages count from 1 and the array from 0, so language 3 reads texts[2], the
                // English one. The std::string makes this a comparison of contents, not of
                // pointers.
                EXPECT_EQ(e.what(), std::string(c.texts[language - 1])) << language;
            }
        }
    }
    platform::setMessageLanguage(before);
}

TEST_F(DataModule, ToolkitTranslationFileIsOptional) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    {
        // Default settings are enough here, with no role password, because the test opens no
        // connection.
        TDataModule_Library dm(nullptr, ModuleSettings{});
        EXPECT_FALSE(dm.cxLocalizer.isActive());
        EXPECT_EQ(dm.activeLanguage(), 1);
    }
    // The order of the sections matters: [English] is position 0 and [Português] position 1.
    // Opening the stream also empties the file, so each version replaces the one before.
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
        // Position 1 would lie past the end of a file with a single section.
        TDataModule_Library dm(nullptr, ModuleSettings{});
        EXPECT_EQ(dm.cxLocalizer.selectedLanguage(), 0);  // clamped to the one language there is
    }
    std::ofstream(exeFolder.path() / "traducaodevexpress.ini") << "not an ini file\n";
    // A missing file is accepted, but one that cannot be parsed makes the constructor itself fail.
    EXPECT_THROW(TDataModule_Library(nullptr, ModuleSettings{}), std::runtime_error);
}

// The role password file is read when the module opens a connection of its
// own, never at start: a host that hands over its connection never needs it.
TEST_F(DataModule, RolePasswordFileIsReadOnlyForAnOwnConnectionAndMustBePrivate) {
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    const auto file = exeFolder.path() / "role-password";
    struct Case {
        const char* what;
        // The mode 0644 lets group and others read the file and is refused; 0600 leaves it to the
        // owner alone and is accepted.
        std::filesystem::perms permissions;  // none: the file does not exist
        const char* expectedError;           // nullptr: the connection opens
    };
    const Case cases[] = {
        {"missing file", std::filesystem::perms::none, "Não é possível ler o arquivo de senha da função"},
        {"others may read it", std::filesystem::perms(0644), "pode ser lido por outros usuários"},
        {"owner only", std::filesystem::perms(0600), nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the file of the previous case; on the first pass there is none, which remove does
        // not treat as an error.
        std::filesystem::remove(file);
        if (c.permissions != std::filesystem::perms::none) {
            // The line break must not count as part of the password, since the last case connects
            // with a file written this way.
            std::ofstream(file) << TestDatabase::kRolePassword << "\n";
            // Set explicitly, because the mode of a newly created file depends on the process's
            // umask.
            std::filesystem::permissions(file, c.permissions);
        }
        ModuleSettings s;
        s.rolePasswordFile = file.string();
        std::unique_ptr<TDataModule_Library> dm;
        // Must succeed even with the file missing or readable by others; the refusal belongs to
        // the opening below.
        ASSERT_NO_THROW(dm = std::make_unique<TDataModule_Library>(nullptr, s));
        if (!c.expectedError) {
            EXPECT_NO_THROW(openOwnConnection(*dm, "2"));
            EXPECT_EQ(currentCompany(), 2);
            continue;
        }
        try {
            openOwnConnection(*dm, "2");
            ADD_FAILURE() << "the connection opened";
        } catch (const platform::db::DatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.expectedError), std::string::npos) << e.what();
            // The message may name the file but must not reveal the password it holds, which
            // matters in the case where the file exists and is refused.
            EXPECT_EQ(std::string(e.what()).find(TestDatabase::kRolePassword), std::string::npos);
        }
    }
}

// The role password's refusals reach the error dialog in the module's
// language, naming the role or the file the person has to correct.
TEST_F(DataModule, TheRolePasswordsRefusalsAreWrittenInTheModulesLanguage) {
    const std::string file = (exeFolder.path() / "no-role-password").string();
    ModuleSettings withoutPassword;
    ModuleSettings withMissingFile;
    // Nothing creates this file, so reading it fails.
    withMissingFile.rolePasswordFile = file;
    struct Case {
        const ModuleSettings& settings;
        std::string portuguese;
        std::string spanish;
        std::string english;
    };
    const Case cases[] = {
        {withoutPassword,
         "Nenhuma senha está configurada para a função DORVEL_USER (defina RELATORIOS_ROLE_PASSWORD ou "
         "RELATORIOS_ROLE_PASSWORD_FILE)",
         "Ninguna contraseña está configurada para el rol DORVEL_USER (defina RELATORIOS_ROLE_PASSWORD o "
         "RELATORIOS_ROLE_PASSWORD_FILE)",
         "No password is configured for the role DORVEL_USER (set RELATORIOS_ROLE_PASSWORD or "
         "RELATORIOS_ROLE_PASSWORD_FILE)"},
        {withMissingFile, "Não é possível ler o arquivo de senha da função '" + file + "'",
         "No se puede leer el archivo de contraseña del rol '" + file + "'",
         "Cannot read the role password file '" + file + "'"},
    };
    const int before = platform::messageLanguage();
    for (const Case& c : cases) {
        // Only the first pair names its type; the others take it from there. Pointers avoid
        // copying the texts.
        for (const auto& [language, expected] : {std::pair{1, &c.portuguese}, {2, &c.spanish}, {3, &c.english}}) {
            // No module is built in this test, so the language is set directly instead of through
            // setActiveLanguage.
            platform::setMessageLanguage(language);
            try {
                c.settings.rolePasswordFor("");
                ADD_FAILURE() << "a role password was found for " << *expected;
            } catch (const platform::db::DatabaseError& e) {
                EXPECT_EQ(e.what(), *expected) << language;
            }
        }
    }
    platform::setMessageLanguage(before);
}

// The module's own windows speak its language whatever the process's LANG
// says: ctest runs this test under LANG=C.UTF-8.
TEST_F(DataModule, TheModulesWindowsSpeakItsLanguageWhateverLangSays) {
    // Qt requires the application object to exist before the first widget is created.
    platform::ui::Application::instance().ensureQApplication();
    // On a Portuguese system the checks below would pass even if the module left the locale alone,
    // so the test stops here.
    ASSERT_NE(QLocale::system().language(), QLocale::Portuguese) << "the test's LANG is not C";
    TDataModule_Library::setExecutableFolderForTesting(exeFolder.path().string());
    TDataModule_Library dm(nullptr, settingsWithRolePassword(TestDatabase::kRolePassword));
    // A default-constructed QLocale is the process-wide default, which building the module has
    // changed.
    EXPECT_EQ(QLocale().name(), "pt_BR");

    QWidget window;
    // The window owns the field and deletes it.
    auto* field = new DateEdit(&window);
    field->setDate(platform::toDayCount(QDate(2026, 3, 20)));
    window.show();
    field->showCalendar();
    // Fatal, because the lines below dereference the calendar.
    ASSERT_TRUE(field->calendar());
    EXPECT_EQ(field->calendar()->locale().monthName(1), "janeiro");
    // QLocale numbers days from Monday as 1, whereas the calendar's week starts on Sunday, as the
    // next check shows.
    EXPECT_EQ(field->calendar()->locale().dayName(1), "segunda-feira");
    EXPECT_EQ(field->calendar()->firstDayOfWeek(), Qt::Sunday);
    field->calendar()->close();

    // The default locale must follow a change of language at once, with no new module or
    // connection.
    dm.setActiveLanguage(3);
    EXPECT_EQ(QLocale().name(), "en_US");
    dm.setActiveLanguage(2);
    EXPECT_EQ(QLocale().language(), QLocale::Spanish);
    dm.setActiveLanguage(1);
    EXPECT_EQ(QLocale().name(), "pt_BR");
}
