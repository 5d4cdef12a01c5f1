#include "host/module_lifecycle.h"

#include "errors/error_dialog.h"
#include "forms/search/pesquisa_global.h"
#include "forms/search/pesquisa_global2.h"
#include "forms/search/pesquisa_global5.h"
#include "forms/search/pesquisa_global5_report.h"
#include "host/data_module.h"
#include "host/deferred_units.h"
#include "host/module_reports.h"
#include "host/mostra_relatorio.h"
#include "host/session_handoff.h"
#include "platform/core/application_changes.h"
#include "platform/core/module_error.h"
#include "platform/db/parameter_list.h"
#include "platform/i18n/format_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/error_handler.h"

#include <unistd.h>
#include <QCoreApplication>
#include <QPointer>
#include <QThread>
#include <QWidget>
#include <cctype>
#include <functional>
#include <string>
#include <vector>

namespace module_lifecycle {
namespace {

State& currentState() {
    static State state = State::NotLoaded;
    return state;
}

// One module-wide instance: how to create it and how to clear its reference.
struct SharedInstance {
    const char* name;
    std::function<QObject*(QWidget* owner)> create;
    std::function<void()> clearReference;
    QPointer<QObject> object;
};

template <class T>
SharedInstance window(const char* name, T*& reference) {
    return {name,
            [&reference](QWidget* owner) {
                reference = new T(owner);
                reference->hide();
                return reference;
            },
            [&reference] { reference = nullptr; }, nullptr};
}

// Created in this order by the start block, released in this order by LibExit.
std::vector<SharedInstance>& sharedInstances() {
    static std::vector<SharedInstance> instances = {
        window("F_PesquisaGlobal", F_PesquisaGlobal),
        window("F_PesquisaGlobal2", F_PesquisaGlobal2),
        window("F_PesquisaGlobal5", F_PesquisaGlobal5),
        window("F_PesquisaGlobal5Report", F_PesquisaGlobal5Report),
        window("F_Erro", F_Erro),
        {"DataModule_Library", [](QWidget* owner) { return DataModule_Library = new TDataModule_Library(owner); },
         [] { DataModule_Library = nullptr; }, nullptr},
    };
    return instances;
}

// The module's windows, connection and application object belong to the
// thread that runs the host's event loop; a call from another thread would
// reach them from there.
void requireApplicationThread(const char* call) {
    const QCoreApplication* app = QCoreApplication::instance();
    if (app && QThread::currentThread() != app->thread())
        throw platform::ModuleError(std::string(call) +
                                    " was called from a thread that is not the application's; call the report "
                                    "module from the thread that runs the host's QApplication");
}

// The windows and the data module, on the host's application object or, when
// the host has none, on one of the module's own: made by the start block when
// the host already has its application object, else by the first export that
// needs them, so a host may create its own after loading the module.
bool& windowsStarted() {
    static bool started = false;
    return started;
}

void startWindows() {
    QWidget* owner = platform::ui::Application::instance().ownerWindow();
    for (auto& instance : sharedInstances()) instance.object = instance.create(owner);
    windowsStarted() = true;
}

void requireWindows(const char* call) {
    if (windowsStarted()) return;
    try {
        startWindows();
    } catch (const std::exception& e) {
        currentState() = State::StartFailed;
        throw platform::ModuleError(std::string(call) + ": the report module could not start: " + e.what());
    }
}

void requireAlive(const char* call) {
    requireApplicationThread(call);
    switch (currentState()) {
        case State::Released:
            throw platform::ModuleError(std::string(call) +
                                        " was called after LibExit: the report module has "
                                        "released everything and must be unloaded");
        case State::NotLoaded:
        case State::StartFailed:
            throw platform::ModuleError(std::string(call) +
                                        " was called but the module did not start; see the "
                                        "message printed when it was loaded");
        default:
            break;
    }
}

// LANGUAGE as an integer; 1 when missing or not a whole number.
int languageNumber(const platform::db::ParameterList& params) {
    const auto text = params.value("LANGUAGE");
    if (!text || text->empty()) return 1;
    std::size_t i = (*text)[0] == '-' || (*text)[0] == '+' ? 1 : 0;
    if (i == text->size()) return 1;
    for (std::size_t j = i; j < text->size(); ++j)
        if (!std::isdigit(static_cast<unsigned char>((*text)[j]))) return 1;
    try {
        return std::stoi(*text);
    } catch (const std::exception&) {
        return 1;
    }
}

void releaseEverything() {
    platform::ui::setErrorHandler({});
    const bool applicationAlive = QCoreApplication::instance() != nullptr;
    for (auto& instance : sharedInstances()) {
        instance.clearReference();
        QObject* object = instance.object.data();
        instance.object = nullptr;
        // A window outliving the application object cannot be destroyed
        // safely any more; it is abandoned.
        if (object && (applicationAlive || !object->isWidgetType())) delete object;
    }
    windowsStarted() = false;
    deferred_units::finalize();
    // Last: what the windows' release may still have used goes too.
    platform::application_changes::undoAll();
    currentState() = State::Released;
}

}  // namespace

State state() { return currentState(); }

void startBlock() {
    currentState() = State::StartFailed;  // until the last step is done
    auto& app = platform::ui::Application::instance();
    deferred_units::addFinalizer([&app] { app.shutdown(); });
    deferred_units::initialize();

    if (QCoreApplication::instance()) startWindows();
    else TDataModule_Library::checkToolkitTranslationFile();  // a broken file is said at load all the same

    auto formats = platform::i18n::formatSettings();
    formats.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    platform::i18n::setPrivateFormatSettings(formats);  // the host keeps its own
    currentState() = State::Loaded;
}

void dbSync(std::uintptr_t databaseHandle) {
    requireAlive("DBSync");
    requireWindows("DBSync");
    platform::ui::setErrorHandler([](QObject* sender, const std::exception& error) {
        if (F_Erro) F_Erro->Translate(sender, error);
    });
    auto& db = DataModule_Library->Database1;
    db.closeDatasets();
    db.close();
    db.attach(databaseHandle);
    const std::string handedOver = LeParametrosSessao();
    db.close();
    db.setParams(platform::db::ParameterList::fromText(handedOver));
    db.attach(databaseHandle);
    DataModule_Library->setActiveLanguage(languageNumber(db.params()));
    currentState() = State::Synchronised;
}

void showReport(const module_reports::ModuleReport& report, bool modal) {
    requireAlive(report.exportSymbol);
    requireWindows(report.exportSymbol);
    MostraRelatorio(report.createWindow(platform::ui::Application::instance().ownerWindow()), modal);
}

void libExit() {
    requireApplicationThread("LibExit");
    if (currentState() != State::StartFailed) requireAlive("LibExit");
    releaseEverything();
}

void unload() {
    if (!deferred_units::finalizationPending()) return;
    static constexpr char message[] = "Need call dxFinalize before free library!\n";
    // Plain write: the C++ streams may already be gone at process exit.
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, message, sizeof message - 1);
}

}  // namespace module_lifecycle
