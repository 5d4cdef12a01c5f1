#include "db/demo_data.h"

#include "db/accounts.h"
#include "db/attached_database.h"
#include "db/demo/demo_writer.h"
#include "db/schema.h"
#include "db/server/statement.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dorvel::embedded {

namespace {
constexpr int kRolePasswordLength = 29;
}  // namespace

std::string generatedRolePassword()
{
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string password;
    for (int i = 0; i < kRolePasswordLength; ++i)
        password += alphabet[QRandomGenerator::system()->bounded(static_cast<quint32>(sizeof alphabet - 1))];
    return password;
}

void writeSecretFile(const std::filesystem::path& path, const std::string& secret)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("Cannot write " + path.string() + ": " + std::strerror(errno));
    const std::string text = secret + "\n";
    const bool ok = ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    const int error = errno;
    ::close(fd);
    if (!ok) throw std::runtime_error("Cannot write " + path.string() + ": " + std::strerror(error));
}

namespace {

void prepareFolder(const std::filesystem::path& dir, bool replace)
{
    std::filesystem::create_directories(dir);
    for (const auto& schema : schemaNames()) {
        const auto file = schemaFile(dir, schema);
        if (!std::filesystem::exists(file)) continue;
        if (!replace)
            throw std::runtime_error("The folder " + dir.string() + " already holds a database (" + file.filename().string()
                                     + "); choose an empty folder or ask to replace it.");
        std::filesystem::remove(file);
    }
    std::filesystem::remove(dir / kRoleSecretFile);
}

void removeDatabaseFiles(const std::filesystem::path& dir)
{
    std::error_code ignored;
    for (const auto& schema : schemaNames()) std::filesystem::remove(schemaFile(dir, schema), ignored);
    std::filesystem::remove(dir / kRoleSecretFile, ignored);
}

void setBulkLoadPragmas(sqlite3* db)
{
    execute(db, "PRAGMA foreign_keys = OFF");
    for (const auto& schema : schemaNames()) {
        execute(db, "PRAGMA " + schema + ".journal_mode = OFF");
        execute(db, "PRAGMA " + schema + ".synchronous = OFF");
        execute(db, "PRAGMA " + schema + ".cache_size = -65536");
    }
}

void writeAccounts(sqlite3* db, const DemoOptions& options, const std::string& rolePassword)
{
    addUser(db, kDemoUser, options.password);
    addUser(db, kManagerUser, options.password);
    for (const std::int64_t company : {1, 2, 3}) grantCompany(db, kDemoUser, company);
    for (const std::int64_t company : {1, 2, 3, 4, 5}) grantCompany(db, kManagerUser, company);
    setRolePassword(db, kDemoRole, rolePassword);
}

void build(const std::filesystem::path& dir, const DemoOptions& options, const std::string& rolePassword,
           const DemoProgress& progress)
{
    const auto say = [&](const std::string& status, double fraction) {
        if (progress) progress(status, fraction);
    };
    AttachedDatabase database(dir, AttachedDatabase::Mode::Create);
    sqlite3* db = database.handle();
    setBulkLoadPragmas(db);
    execute(db, "BEGIN");
    say("Criando tabelas", 0.0);
    createTables(db);
    seedErrorMessages(db);
    say("Gravando usuários e permissões", 0.01);
    writeAccounts(db, options, rolePassword);
    say("Gerando empresas, produtos, romaneios, pedidos e lotes", 0.02);
    demo::writeDemoData(db, options.lots, options.seed,
                        [&](double done) { say("Gerando romaneios, pedidos e lotes", 0.02 + 0.78 * done); });
    say("Criando índices", 0.80);
    createIndexes(db);
    say("Calculando estatísticas", 0.95);
    for (const auto& schema : schemaNames()) execute(db, "ANALYZE " + schema);
    execute(db, "COMMIT");
    say("Banco de demonstração pronto", 1.0);
}

}  // namespace

void buildDemoDatabase(const std::filesystem::path& dir, const DemoOptions& options, DemoProgress progress)
{
    if (options.lots < 0) throw std::invalid_argument("The number of lots cannot be negative.");
    if (options.password.empty()) throw std::invalid_argument("The demo users need a password.");
    prepareFolder(dir, options.replaceExisting);
    const bool generated = options.rolePassword.empty();
    const std::string rolePassword = generated ? generatedRolePassword() : options.rolePassword;
    try {
        build(dir, options, rolePassword, progress);
        if (generated) writeSecretFile(dir / kRoleSecretFile, rolePassword);
    } catch (...) {
        removeDatabaseFiles(dir);
        throw;
    }
}

}  // namespace dorvel::embedded
