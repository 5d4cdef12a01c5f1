/*
 * Sets up the connection the module's queries run on and prepares each session opened through it.
 * The constructor gives Database1 its starting parameters and hooks; on connect,
 * Database1AfterConnect enables the role, runs the NLS procedure and selects the company, in that
 * order. When the settings name a report server, a second connection takes its session from
 * Database1's and is closed whenever Database1 disconnects. Toolkit translations come from a file
 * beside the executable and are skipped when it is absent.
 */
#include "host/data_module.h"

#include "db/erp_database.h"
#include "dbhelpers/query_helpers.h"
#include "host/report_server.h"
#include "platform/core/message_language.h"
#include "platform/db/query.h"
#include "platform/i18n/language_dispatcher.h"

#include "platform/db/errors.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

// Null until the constructor has returned, because the start block assigns the result of new; code
// that runs during construction must not go through it.
TDataModule_Library* DataModule_Library = nullptr;

namespace {
// An empty optional means the real folder is used. Being a function-local static, it is ready even
// when first asked for during library load.
std::optional<std::string>& executableFolderOverride() {
    static std::optional<std::string> folder;
    return folder;
}

// The override wins; otherwise the link /proc/self/exe names the running program, which is the
// host and not this library. If the link cannot be read, the current directory stands in.
std::filesystem::path executableFolder() {
    if (executableFolderOverride()) return *executableFolderOverride();
    std::error_code error;
    const auto exe = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::current_path() : exe.parent_path();
}

std::filesystem::path toolkitTranslationFile() { return executableFolder() / "traducaodevexpress.ini"; }

constexpr platform::Message kRoleNameNotPlain{
    "O nome da função configurado só pode conter letras, dígitos, '_', '$' e '#'",
    "El nombre del rol configurado solo puede contener letras, dígitos, '_', '$' y '#'",
    "The configured role name may hold only letters, digits, '_', '$' and '#'"};
constexpr platform::Message kRolePasswordNotPlain{
    "A senha da função configurada só pode conter letras, dígitos, '_', '$' e '#'",
    "La contraseña del rol configurada solo puede contener letras, dígitos, '_', '$' y '#'",
    "The configured role password may hold only letters, digits, '_', '$' and '#'"};

// Empty text needs its own test, since all_of is true for an empty range. The lambda takes
// unsigned char because isalnum is undefined for negative values. "APP_1" passes; "APP 1" and
// "A;B" throw.
void requirePlainName(const platform::Message& refusal, const std::string& text) {
    const bool plain = !text.empty() && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '_' || c == '$' || c == '#';
    });
    if (!plain) throw platform::db::DatabaseError(platform::say(refusal));
}

// Missing text and text whose conversion throws both give the fallback, so a bad parameter does
// not stop a connect: with fallback 1, "3" gives 3 and no text gives 1.
double numberOr(const std::optional<std::string>& text, double fallback) {
    if (!text) return fallback;
    try {
        return platform::db::Value(*text).toDouble();
    } catch (const std::exception&) {
        return fallback;
    }
}
}  // namespace

void TDataModule_Library::setExecutableFolderForTesting(std::string folder) {
    executableFolderOverride() = folder.empty() ? std::nullopt : std::optional<std::string>(folder);
}

TDataModule_Library::TDataModule_Library(QObject* owner, ModuleSettings settings)
        : QObject(owner), settings_(std::move(settings)) {
    setObjectName("DataModule_Library");
    dorvel::registerDatabaseEngines();  // the module opens its own connections on the ERP's database
    platform::i18n::LanguageDispatcher::main().setActiveLanguage(1);  // Portuguese until DBSync says otherwise
    Database1.setParams(designTimeParameters(settings_));
    Database1.setAfterConnect([this](platform::db::Connection& sender) { Database1AfterConnect(sender); });
    // With no report server reportDatabase_ stays null, and the disconnect hook that dereferences
    // it is set only inside this branch.
    if (!settings_.reportServer.empty()) {
        reportDatabase_ = std::make_unique<platform::db::Connection>(kAliasRelatorios);
        reportDatabase_->setSessionOpener([this](platform::db::Connection&) { return openReportSession(); });
        // Opened again for the next person, company or server the module works on.
        Database1.setAfterDisconnect([this] { reportDatabase_->close(); });
    }
    DataModuleCreate();
}

// Members are destroyed after this body in reverse order of declaration, so reportDatabase_ goes
// before Database1. The hook is removed first; otherwise a disconnect while Database1 is being
// destroyed could call close through a pointer already gone.
TDataModule_Library::~TDataModule_Library() { Database1.setAfterDisconnect({}); }

// The server name is read from Database1's parameters at each call, so a name handed over by
// DBSync decides which role password is used, not the one in the settings. The leading :: picks
// the free function; the bare name would find this member.
std::shared_ptr<platform::db::Session> TDataModule_Library::openReportSession() {
    platform::db::Session& origin = Database1.session();
    const std::string server = Database1.params().value("SERVER NAME").value_or("");
    return ::openReportSession(origin, settings_.reportServer, settings_.roleName, settings_.rolePasswordFor(server));
}

int TDataModule_Library::activeLanguage() const { return platform::i18n::LanguageDispatcher::main().activeLanguage(); }

void TDataModule_Library::setActiveLanguage(int language) {
    platform::i18n::LanguageDispatcher::main().setActiveLanguage(language);
}

// These hold only until DBSync replaces the whole list with the host's parameters. Server, user
// and password may be empty here.
platform::db::ParameterList TDataModule_Library::designTimeParameters(const ModuleSettings& s) {
    platform::db::ParameterList list;
    const std::pair<const char*, std::string> entries[] = {
        {"SERVER NAME", s.serverName},
        {"NET PROTOCOL", "TNS"},
        {"OPEN MODE", "READ/WRITE"},
        {"SCHEMA CACHE SIZE", "8"},
        {"LANGDRIVER", "BLLT1PT0"},
        {"SQLQRYMODE", "SERVER"},
        {"SQLPASSTHRU MODE", "SHARED AUTOCOMMIT"},
        {"SCHEMA CACHE TIME", "-1"},
        {"MAX ROWS", "-1"},
        {"BATCH COUNT", "200"},
        {"ENABLE SCHEMA CACHE", "FALSE"},
        {"SCHEMA CACHE DIR", ""},
        {"ENABLE BCD", "FALSE"},
        {"ENABLE INTEGERS", "FALSE"},
        {"LIST SYNONYMS", "NONE"},
        {"ROWSET SIZE", "20"},
        {"BLOBS TO CACHE", "6144"},
        {"BLOB SIZE", "8192"},
        {"USER NAME", s.userName},
        {"PASSWORD", s.password},
        {"DEFAULT COMPANY", "1"},
    };
    for (const auto& [name, value] : entries) list.set(name, value);
    return list;
}

// Loads into a local localizer that is then dropped, so the active strings stay as they are and
// only a loading error reaches the caller.
void TDataModule_Library::checkToolkitTranslationFile() {
    const auto file = toolkitTranslationFile();
    if (!std::filesystem::exists(file)) return;
    ToolkitLocalizer probe;
    probe.loadFile(file);
}

void TDataModule_Library::DataModuleCreate() {
    const auto file = toolkitTranslationFile();
    if (!std::filesystem::exists(file)) return;  // the toolkit keeps its own strings
    // Strings are loaded before a language is selected and activated; 1 is the same language the
    // constructor has just made active.
    cxLocalizer.loadFile(file);
    cxLocalizer.selectLanguage(1);
    cxLocalizer.activate();
}

// Runs on connect, so the parameters must already be in place. The queries find the connection by
// the name "Data_Base", which Database1 was given in the header. An exception here leaves the
// later steps undone.
void TDataModule_Library::Database1AfterConnect(platform::db::Connection& sender) {
    platform::db::Query q("Data_Base");
    const std::string server = sender.params().value("SERVER NAME").value_or("");
    const std::string rolePassword = settings_.rolePasswordFor(server);
    // Both come from settings and go into the statement's text: only plain
    // names may, so a setting can never change what the statement does.
    requirePlainName(kRoleNameNotPlain, settings_.roleName);
    requirePlainName(kRolePasswordNotPlain, rolePassword);
    // SET ROLE takes no bind variables, so both values are joined into the text. It comes before
    // the blocks below because in Oracle an anonymous block runs with the roles enabled at that
    // moment.
    q.setText("SET ROLE " + settings_.roleName + " IDENTIFIED BY " + rolePassword);
    q.execute();
    q.setText("BEGIN DORVEL.SET_NLS_PARAMETERS; END;");
    q.execute();
    // A missing or non-numeric company becomes 1.
    SetEmpresa(numberOr(sender.params().value("DEFAULT COMPANY"), 1.0));
}

void TDataModule_Library::SetEmpresa(double codigoEmpresa) {
    platform::db::Query q("Data_Base");
    q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:empresa); END;");
    // Bound as a number, so no decimal separator or other formatting enters the statement's text.
    q.bind("empresa", codigoEmpresa);
    q.execute();
}
