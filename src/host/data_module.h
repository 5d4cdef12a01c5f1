#pragma once
#include "host/module_settings.h"
#include "host/toolkit_localizer.h"
#include "platform/db/connection.h"

#include <QObject>
#include <memory>

// The module's one non-visual container: the connection every query runs
// on, the language of the translatable windows and the toolkit's string
// translations. Created by the start block, destroyed by LibExit.
class TDataModule_Library : public QObject {
public:
    explicit TDataModule_Library(QObject* owner, ModuleSettings settings = ModuleSettings::fromEnvironment());
    ~TDataModule_Library() override;

    // siLangDispatcher_Main: the active language, 1 Portuguese, 2 Spanish,
    // 3 English. Windows follow it through LanguageDispatcher.
    int activeLanguage() const;
    void setActiveLanguage(int language);

    platform::db::Connection Database1{"Data_Base"};
    ToolkitLocalizer cxLocalizer;

    // Makes codigoEmpresa the current company of the database session.
    void SetEmpresa(double codigoEmpresa);

    // The folder of the process's executable, where the toolkit translation
    // file is looked for. Tests point it elsewhere.
    static void setExecutableFolderForTesting(std::string folder);

    // Reads the toolkit translation file, if there is one, as the data
    // module will: throws what its creation would throw about the file.
    static void checkToolkitTranslationFile();

private:
    void DataModuleCreate();
    void Database1AfterConnect(platform::db::Connection& sender);
    static platform::db::ParameterList designTimeParameters(const ModuleSettings& settings);
    std::shared_ptr<platform::db::Session> openReportSession();

    ModuleSettings settings_;
    // Where the report windows read (kAliasRelatorios) when the site names
    // a read-only server for them; its session follows Database1's.
    std::unique_ptr<platform::db::Connection> reportDatabase_;
};

extern TDataModule_Library* DataModule_Library;
