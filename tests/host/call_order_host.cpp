// A small host that loads librelatorios.so with dlopen and follows one call
// order, named by its first argument. It exits with 0 when the module
// behaved as the host expects, 1 with the reason on standard error when it
// did not; a crash shows as a signal. What the module prints is left on
// standard error for the test to read.
#include "demo_database.h"
#include "module_dialogs.h"
#include "run_program.h"
#include "temp_dir.h"
#include "test_database.h"

#include "host/relatorios_exports.h"
#include "platform/db/connection.h"
#include "platform/db/errors.h"
#include "platform/db/handle_registry.h"
#include "platform/db/query.h"
#include "platform/db/session.h"
#include "platform/db/session_factory.h"
#include "platform/i18n/format_settings.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QLineEdit>
#include <QLocale>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTranslator>
#include <QWidget>

#include <dlfcn.h>
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

using testsupport::HostConnection;
using testsupport::TestDatabase;

namespace {
int argcForQt = 1;
char programName[] = "call_order_host";
char* argvForQt[] = {programName, nullptr};

struct Failed {
    std::string why;
};
void check(bool condition, const std::string& why) {
    if (!condition) throw Failed{why};
}

// LeakSanitizer looks for unreachable memory at exit, when an unloaded
// module's statics are gone with its pages: under it the module stays mapped
// after its last dlclose, so what its statics still hold is seen as held.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kKeepMapped = RTLD_NODELETE;
#else
constexpr int kKeepMapped = 0;
#endif

// A host that loads the module again after unloading it needs it really
// gone in between (a module kept mapped does not start again), so under the
// leak checker what the module allocates while it is loaded is not counted.
struct LeakCheckPaused {
#if defined(__SANITIZE_ADDRESS__)
    LeakCheckPaused() { __lsan_disable(); }
    ~LeakCheckPaused() { __lsan_enable(); }
#endif
};

struct Module {
    void* handle = nullptr;
    DBSyncFunction DBSync = nullptr;
    ShowReportFunction ShowR203 = nullptr;
    LibExitFunction LibExit = nullptr;

    enum class Unload { AsConfigured, Really };
    explicit Module(Unload unload = Unload::AsConfigured) {
        const int keep = unload == Unload::Really ? 0 : kKeepMapped;
        handle = dlopen(RELATORIOS_MODULE_PATH, RTLD_NOW | RTLD_LOCAL | keep);
        if (!handle) throw Failed{std::string("dlopen failed: ") + dlerror()};
        DBSync = reinterpret_cast<DBSyncFunction>(dlsym(handle, kDBSyncSymbol));
        ShowR203 = reinterpret_cast<ShowReportFunction>(dlsym(handle, kShowR203Symbol));
        LibExit = reinterpret_cast<LibExitFunction>(dlsym(handle, kLibExitSymbol));
        check(DBSync && ShowR203 && LibExit, "an export is missing");
    }
    void unload() {
        dlclose(handle);
        handle = nullptr;
    }
};

// The handoff rows a host writes on its connection before DBSync: the
// module's language.
void handOver(const std::string& alias, const std::string& language = "1") {
    platform::db::Query q(alias);
    q.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values ('*BDE*LANGUAGE', :v, 1)");
    q.bind("v", language);
    q.execute();
}
long long handoffRows(const std::string& alias) {
    platform::db::Query q(alias);
    q.setText("select count(*) n from dorvel.dorvel_session where name like '*BDE*%'");
    q.open();
    return q.field("n").toInt();
}
void syncModule(Module& module, const platform::db::Connection& host, const std::string& alias) {
    handOver(alias);
    module.DBSync(0, host.handle(), 0);
    check(handoffRows(alias) == 0, "DBSync did not take the handoff rows");
}

// The host's database with its own connection, as the ERP keeps one.
struct HostDatabase {
    TestDatabase db;
    HostConnection host;
    explicit HostDatabase(const std::string& alias = "HOST_TEST") : host(db, alias) {}

    void sync(Module& module) { syncModule(module, host.connection(), host.alias()); }
};

// The demo database, with two of company 1's manifests open for the
// manifest search, and the host's connection to it working in company 1.
struct HostDemoDatabase {
    static constexpr const char* kAlias = "HOST_DEMO";
    testsupport::DemoDatabase demo{4000, 11};
    std::unique_ptr<platform::db::Connection> host;
    HostDemoDatabase() {
        demo.sql(
            "UPDATE dorvel_ven.romaneio SET situacao = 'A' WHERE sequencial_romaneio IN ("
            " SELECT sequencial_romaneio FROM dorvel_ven.romaneio WHERE codigo_empresa = 1"
            " AND data_saida IS NOT NULL ORDER BY sequencial_romaneio DESC LIMIT 2)");
        host = demo.connect(kAlias);
        // The company the person works in, as the ERP sets it on its session.
        platform::db::Query q(kAlias);
        q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(1); END;");
        q.execute();
    }
    void sync(Module& module) { syncModule(module, *host, kAlias); }
};

// A host connection whose session fails on its Nth statement from the
// moment it is armed, as a connection to a server that went away.
class FailingSession : public platform::db::Session {
public:
    explicit FailingSession(std::shared_ptr<platform::db::Session> inner) : inner_(std::move(inner)) {}
    void failOnStatement(int n) { countdown_ = n; }

    std::unique_ptr<platform::db::Cursor> open(const std::string& sql,
                                               const std::vector<platform::db::Value>& values) override {
        maybeFail();
        return inner_->open(sql, values);
    }
    void execute(const std::string& sql, const std::vector<platform::db::Value>& values) override {
        maybeFail();
        inner_->execute(sql, values);
    }
    void setCancelCheck(CancelCheck check) override { inner_->setCancelCheck(std::move(check)); }

private:
    void maybeFail() {
        if (countdown_ > 0 && --countdown_ == 0)
            throw platform::db::DatabaseError("ORA-03113: end-of-file on communication channel");
    }
    std::shared_ptr<platform::db::Session> inner_;
    int countdown_ = 0;
};

// The host's connection on a FailingSession, with the handoff rows written.
struct FailingHostConnection {
    TestDatabase db;
    std::shared_ptr<FailingSession> session =
        std::make_shared<FailingSession>(platform::db::openSession(db.loginParameters()));
    std::uintptr_t handle = platform::db::HandleRegistry::instance().add(session, "Default");
    platform::db::Connection connection{"HOST_FAILING"};

    FailingHostConnection() {
        connection.attach(handle);
        handOver("HOST_FAILING", "2");
    }
    ~FailingHostConnection() {
        connection.close();
        platform::db::HandleRegistry::instance().remove(handle);
    }
    long long handoffRows() { return ::handoffRows("HOST_FAILING"); }
};

// Runs a call that must fail with the connection's error; says it on
// standard error, as a host would show it.
void expectConnectionLost(const char* call, const std::function<void()>& run) {
    try {
        run();
    } catch (const platform::db::DatabaseError& e) {
        std::cerr << "host: " << call << " failed: " << e.what() << std::endl;
        return;
    }
    throw Failed{std::string(call) + " succeeded on a lost connection"};
}

// What a host sees of the toolkit's process-wide settings: the words of its
// standard buttons, its default locale, its font substitutions.
struct HostToolkitState {
    QString cancelButton;
    QString locale;
    std::map<QString, QStringList> substitutes;

    static HostToolkitState now() {
        HostToolkitState state;
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        state.cancelButton = box.button(QDialogButtonBox::Cancel)->text();
        state.locale = QLocale().name();
        for (const char* family : {"MS Sans Serif", "Tahoma", "Arial", "Verdana"})
            state.substitutes[family] = QFont::substitutes(family);
        return state;
    }
    bool operator==(const HostToolkitState&) const = default;
    std::string text() const {
        QString out = "Cancel button \"" + cancelButton + "\", locale " + locale;
        for (const auto& [family, list] : substitutes) out += ", " + family + " -> [" + list.join(',') + "]";
        return out.toStdString();
    }
};

void expectHostStateKept(const HostToolkitState& before, const char* when) {
    const HostToolkitState after = HostToolkitState::now();
    check(after == before, std::string(when) + " the host's toolkit settings changed: before " + before.text() +
                               "; after " + after.text());
}

// A host with settings of its own: a German default locale, its own
// substitute for "MS Sans Serif", its own words for nothing the module
// translates.
struct HostWithItsOwnSettings {
    QTranslator translator;
    HostWithItsOwnSettings() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QFont::insertSubstitution("MS Sans Serif", "Host Sans");
        QCoreApplication::installTranslator(&translator);  // empty: Qt's English stays
    }
};

// The host goes on after the module has gone: a window of its own, typing
// into it, and (when the scenario returns) its application object's end.
void hostWorksOn() {
    QWidget window;
    auto* edit = new QLineEdit(&window);
    window.show();
    edit->setFocus();
    QApplication::processEvents();
    QTest::keyClicks(edit, "abc");
    QTest::keyClick(edit, Qt::Key_Return);
    QTest::keyClick(edit, Qt::Key_F2);
    check(edit->text() == "abc", "the host's own field reads \"" + edit->text().toStdString() + "\"");
}

// One visit of the module as a host makes it: load, DBSync in Portuguese, a
// free R203 window, LibExit, unload.
void visitModule(HostDatabase& hostDb, Module::Unload unload = Module::Unload::AsConfigured) {
    Module module(unload);
    hostDb.sync(module);
    module.ShowR203(0, 0);
    if (QCoreApplication::instance()) {
        // The module's language is there while it is: the check below can tell.
        const QString cancel = HostToolkitState::now().cancelButton;
        check(cancel == "Cancelar",
              "the module's toolkit translations are missing: Cancel reads " + cancel.toStdString());
    }
    module.LibExit();
    module.unload();
}

// A top-level window of the module, found by its name as the host sees it.
QWidget* moduleWindow(const char* name) {
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == QLatin1String(name)) return window;
    throw Failed{std::string("the module shows no window ") + name};
}
QWidget* field(QWidget* window, const char* name) {
    auto* found = window->findChild<QWidget*>(QLatin1String(name));
    check(found, std::string("the module's window has no field ") + name);
    return found;
}

QAbstractButton* button(QWidget* window, const char* name) {
    auto* found = window->findChild<QAbstractButton*>(QLatin1String(name));
    check(found, std::string("the module's window has no button ") + name);
    return found;
}

bool isModuleDate(const QString& text) {
    return QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d{4}$")).match(text).hasMatch();
}

// The text of a grid's column, named by its title, on its first row.
QString firstRowOf(const QAbstractItemView& grid, const QString& title) {
    const QAbstractItemModel& model = *grid.model();
    for (int column = 0; column < model.columnCount(); ++column)
        if (model.headerData(column, Qt::Horizontal).toString() == title)
            return model.index(0, column).data().toString();
    return {};
}

// Types a date into one of the module's date fields as a person does: the
// field entered, its date selected and replaced; an empty text empties it.
void typeDate(QWidget* window, const char* name, const QString& digits) {
    window->activateWindow();  // back from a modal window, as the person is
    QApplication::setActiveWindow(window);
    QApplication::processEvents();
    QWidget* edit = field(window, name);
    edit->setFocus();
    check(QApplication::focusWidget() == edit, std::string("the module's field ") + name + " takes no focus");
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (digits.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, digits);
    field(window, "DBLookupComboBox1")->setFocus();  // leaving the field
}

// What the R203 window shows and prints in the module's formats: the
// manifest search's grid (its dates), and the report printed to a PDF file
// (its period, dates and weights), whatever formats the host set for itself.
void expectModuleFormatsInGridAndReport(QWidget* window) {
    testsupport::ModuleDialogs dialogs;
    // Emptied dates search every open manifest, whatever the day.
    typeDate(window, "edtDataInicial", {});
    typeDate(window, "edtDataFinal", {});
    int manifests = 0;
    QString manifestDate;
    dialogs.then([&](QDialog& search) {
        if (auto* grid = search.findChild<QAbstractItemView*>(QStringLiteral("DBGrid1"))) {
            manifests = grid->model()->rowCount();
            manifestDate = firstRowOf(*grid, QStringLiteral("Data"));
        }
    });  // and left as it is, which cancels it
    button(window, "b_romaneio")->click();
    check(dialogs.windows() == QStringList{"F_PesquisaGlobal5"},
          "the manifest search did not open: " + dialogs.windows().join(',').toStdString());
    check(manifests == 2, "the manifest search shows " + std::to_string(manifests) + " manifests, not the 2 open");
    check(isModuleDate(manifestDate),
          "the manifest search's grid shows the date \"" + manifestDate.toStdString() + "\", not dd/mm/yyyy");

    // A month's report, printed to a file.
    typeDate(window, "edtDataInicial", QStringLiteral("01032026"));
    typeDate(window, "edtDataFinal", QStringLiteral("31032026"));
    const testsupport::TempDir folder;
    const QString pdf = QString::fromStdString((folder.path() / "r203.pdf").string());
    dialogs.then([&](QDialog& dialog) {
        auto* printDialog = qobject_cast<QPrintDialog*>(&dialog);
        if (!printDialog) return;  // cancelled, and said below
        printDialog->printer()->setOutputFormat(QPrinter::PdfFormat);
        printDialog->printer()->setOutputFileName(pdf);
        printDialog->done(QDialog::Accepted);
    });
    button(window, "B_Imprime")->click();
    check(dialogs.messages().isEmpty(), "the module said: " + dialogs.messages().join(" | ").toStdString());
    const QString text = testsupport::pdfText(pdf);
    check(text.contains(QStringLiteral("01/03/2026 a 31/03/2026")),
          "the printed report does not name its period in dd/mm/yyyy:\n" + text.toStdString());
    // A lot's production date, then its weight with three decimals:
    // "25/02/2026  1.489,194" in the module's formats; "2026-02-25",
    // "1,489.194" or "1489.194" in the host's.
    const auto has = [&text](const char* pattern) { return text.contains(QRegularExpression(QLatin1String(pattern))); };
    check(has("\\b\\d\\d/\\d\\d/\\d{4} +\\d{1,3}(\\.\\d{3})*,\\d{3}\\b") && !has("\\d{4}-\\d\\d-\\d\\d") &&
              !has("\\d\\.\\d{3}(?![\\d.,])"),
          "the printed report's lots do not read dd/mm/yyyy and ',' decimals:\n" + text.toStdString());
}

// Every call order this host knows. Returning from a scenario is returning
// from main: the process ends with whatever the module left behind.
const std::map<std::string, std::function<void()>> scenarios = {
    {"documented-order",
     [] {
         HostDatabase hostDb;
         Module module;
         hostDb.sync(module);
         module.ShowR203(0, 0);
         module.LibExit();
         module.unload();
     }},
    {"no-application-free-window-no-libexit",
     [] {
         static HostDatabase hostDb;  // lives to the process's end, as the ERP's does
         static Module module;
         hostDb.sync(module);
         module.ShowR203(0, 0);
     }},
    {"no-application-unload-without-libexit",
     [] {
         static HostDatabase hostDb;
         Module module;
         hostDb.sync(module);
         module.ShowR203(0, 0);
         module.unload();
     }},
    {"host-application-gone-before-release",
     [] {
         static HostDatabase hostDb;
         auto app = std::make_unique<QApplication>(argcForQt, argvForQt);
         static Module module;
         hostDb.sync(module);
         module.ShowR203(0, 0);
         app.reset();
     }},
    {"libexit-after-host-application-gone",
     [] {
         HostDatabase hostDb;
         auto app = std::make_unique<QApplication>(argcForQt, argvForQt);
         Module module;
         hostDb.sync(module);
         module.ShowR203(0, 0);
         app.reset();
         module.LibExit();
         module.unload();
     }},
    {"module-loaded-before-host-application",
     [] {
         HostDatabase hostDb;
         Module module;
         check(!QCoreApplication::instance(), "loading the module made an application object");
         QApplication app(argcForQt, argvForQt);
         hostDb.sync(module);
         check(QCoreApplication::instance() == &app, "DBSync replaced the host's application object");
         module.ShowR203(0, 0);
         module.LibExit();
         module.unload();
         check(QCoreApplication::instance() == &app, "the host lost its application object");
         hostWorksOn();
     }},
    {"host-application-then-documented-order",
     [] {
         HostDatabase hostDb;
         QApplication app(argcForQt, argvForQt);
         HostWithItsOwnSettings settings;
         const HostToolkitState before = HostToolkitState::now();
         visitModule(hostDb);
         check(QCoreApplication::instance() == &app, "the host lost its application object");
         expectHostStateKept(before, "after LibExit");
         hostWorksOn();
     }},
    {"host-settings-changed-while-the-module-is-loaded",
     [] {
         HostDatabase hostDb;
         QApplication app(argcForQt, argvForQt);
         HostWithItsOwnSettings settings;
         Module module;
         hostDb.sync(module);
         // The host changes its own settings while the module is there.
         QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
         QFont::insertSubstitution("Arial", "Host Arial");
         QFont::insertSubstitution("Courier New", "Host Mono");
         module.ShowR203(0, 0);
         module.LibExit();
         module.unload();
         const HostToolkitState after = HostToolkitState::now();
         check(after.locale == "fr_FR", "LibExit undid the host's locale: " + after.text());
         // Qt keeps substitutes in lower case.
         check(after.substitutes.at("Arial") == QStringList{"host arial"},
               "LibExit undid the host's substitution or kept the module's: " + after.text());
         check(after.substitutes.at("MS Sans Serif") == QStringList{"host sans"},
               "the host's substitution from before the module: " + after.text());
         check(QFont::substitutes("Courier New") == QStringList{"host mono"},
               "the host's substitution for a family the module never touched is gone");
         check(after.cancelButton == "Cancel", "the module's translations stayed: " + after.text());
         hostWorksOn();
     }},
    {"host-application-load-unload-cycles",
     [] {
         [[maybe_unused]] LeakCheckPaused paused;
         HostDatabase hostDb;
         QApplication app(argcForQt, argvForQt);
         HostWithItsOwnSettings settings;
         const HostToolkitState before = HostToolkitState::now();
         for (int visit = 1; visit <= 3; ++visit) {
             visitModule(hostDb, Module::Unload::Really);
             expectHostStateKept(before, ("after visit " + std::to_string(visit)).c_str());
             hostWorksOn();
         }
     }},
    {"no-application-load-unload-cycles",
     [] {
         [[maybe_unused]] LeakCheckPaused paused;
         HostDatabase hostDb;
         for (int visit = 1; visit <= 3; ++visit) {
             visitModule(hostDb, Module::Unload::Really);
             check(!QCoreApplication::instance(), "the module left its application object behind");
         }
     }},
    {"host-application-after-the-module-has-gone",
     [] {
         HostDatabase hostDb;
         visitModule(hostDb);
         check(!QCoreApplication::instance(), "the module left its application object behind");
         QApplication app(argcForQt, argvForQt);
         const HostToolkitState state = HostToolkitState::now();
         check(state.cancelButton == "Cancel", "the host's Cancel reads " + state.cancelButton.toStdString());
         hostWorksOn();
     }},
    {"exports-from-another-thread",
     [] {
         HostDatabase hostDb;
         QApplication app(argcForQt, argvForQt);
         Module module;
         const std::pair<const char*, std::function<void()>> calls[] = {
             {"DBSync", [&] { module.DBSync(0, hostDb.host.handle(), 0); }},
             {"Ex_F_RRelatorioCarregamentoRastreabilidade", [&] { module.ShowR203(0, 0); }},
             {"LibExit", [&] { module.LibExit(); }},
         };
         std::vector<std::string> answers;
         std::thread worker([&] {
             for (const auto& [name, call] : calls) {
                 try {
                     call();
                     answers.push_back(std::string(name) + " ran on a worker thread");
                 } catch (const std::exception& e) {
                     answers.push_back(e.what());
                 }
             }
         });
         worker.join();
         for (const std::string& answer : answers) {
             std::cerr << "host: " << answer << std::endl;
             check(answer.find("from a thread that is not the application's") != std::string::npos, answer);
         }
         // From the application's thread everything works.
         hostDb.sync(module);
         module.ShowR203(0, 0);
         module.LibExit();
         module.unload();
     }},
    {"host-connection-named-data-base",
     [] {
         HostDatabase hostDb("Data_Base");
         Module module;
         hostDb.sync(module);
         module.ShowR203(0, 0);
         module.LibExit();
         module.unload();
         platform::db::Query q("Data_Base");  // the host's own connection still answers
         q.setText("select count(*) n from dorvel_fis.empresa");
         q.open();
         check(q.field("n").toInt() > 0, "the host's connection lost its name");
     }},
    {"host-date-format-kept",
     [] {
         HostDatabase hostDb;
         auto formats = platform::i18n::formatSettings();
         formats.shortDateFormat = QStringLiteral("yyyy-mm-dd");
         platform::i18n::setFormatSettings(formats);
         Module module;
         hostDb.sync(module);
         const QString shown = platform::i18n::formatDate(QDate(2024, 3, 5));
         check(shown == "2024-03-05", "the host's dates now read " + shown.toStdString());
         module.LibExit();
         module.unload();
     }},
    {"host-formats-apart-from-the-module-windows",
     [] {
         // The host's own formats: ISO dates, '.' decimals, ',' thousands; the
         // module's date edit, search grid and printed report keep the module's.
         HostDemoDatabase hostDb;
         QApplication app(argcForQt, argvForQt);
         platform::i18n::setFormatSettings({QLatin1Char('.'), QLatin1Char(','), QStringLiteral("yyyy-mm-dd")});
         Module module;
         hostDb.sync(module);
         module.ShowR203(0, 0);
         QWidget* window = moduleWindow("F_RRelatorioCarregamentoRastreabilidade");
         const QString from = field(window, "edtDataInicial")->property("text").toString();
         check(isModuleDate(from), "the module's date edit reads \"" + from.toStdString() + "\", not dd/mm/yyyy");
         expectModuleFormatsInGridAndReport(window);
         // The host's text keeps its own formats while the module is loaded and after.
         const auto hostFormatsKept = [](const std::string& when) {
             const QString date = platform::i18n::formatDate(QDate(2024, 3, 5));
             const QString grouped = platform::i18n::formatGrouped(1234.5, 2);
             check(date == "2024-03-05" && grouped == "1,234.50",
                   when + " the host's formats read " + date.toStdString() + " and " + grouped.toStdString());
         };
         hostFormatsKept("with the module loaded");
         module.LibExit();
         hostFormatsKept("after LibExit");
         module.unload();
     }},
    {"connection-lost-reading-the-handoff",
     [] {
         FailingHostConnection failing;
         Module module;
         failing.session->failOnStatement(1);
         expectConnectionLost("DBSync", [&] { module.DBSync(0, failing.handle, 0); });
         check(failing.handoffRows() == 1, "the handoff rows are gone after a failed read");
         module.DBSync(0, failing.handle, 0);  // the connection is back: the same rows are taken over
         check(failing.handoffRows() == 0, "DBSync did not take the handoff rows");
         module.LibExit();
         module.unload();
     }},
    {"connection-lost-deleting-the-handoff",
     [] {
         FailingHostConnection failing;
         Module module;
         failing.session->failOnStatement(2);
         expectConnectionLost("DBSync", [&] { module.DBSync(0, failing.handle, 0); });
         check(failing.handoffRows() == 1, "the handoff rows were deleted by a failed DBSync");
         module.LibExit();
         module.unload();
     }},
    {"connection-lost-reading-the-server-clock",
     [] {
         FailingHostConnection failing;
         Module module;
         module.DBSync(0, failing.handle, 0);
         failing.session->failOnStatement(1);
         expectConnectionLost("the report", [&] { module.ShowR203(0, 1); });
         module.ShowR203(0, 0);  // the next request works again
         module.LibExit();
         module.unload();
     }},
    {"start-failed-then-libexit",
     [] {
         Module module;
         module.LibExit();
         module.unload();
     }},
    {"start-failed-no-libexit", [] { static Module module; }},
};
}  // namespace

int main(int argc, char** argv) {
    const auto scenario = argc == 2 ? scenarios.find(argv[1]) : scenarios.end();
    if (scenario == scenarios.end()) {
        std::cerr << "usage: call_order_host SCENARIO; scenarios:";
        for (const auto& [name, run] : scenarios) std::cerr << ' ' << name;
        std::cerr << std::endl;
        return 2;
    }
    try {
        scenario->second();
    } catch (const Failed& failure) {
        std::cerr << "host: " << failure.why << std::endl;
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "host: a call failed: " << e.what() << std::endl;
        return 1;
    }
    return 0;
}
