/*
 * Builds a complete demo database in a folder, with its accounts, generated rows, indexes and
 * statistics. buildDemoDatabase checks the options, picks the folder to build in and cleans up on
 * failure; build does the SQL work on one connection that closes when it returns. Only then are
 * the role's secret file written and, when an old database is being replaced, the finished files
 * moved over it. The bulk load runs without a rollback journal, so a failed build is undone by
 * deleting files, not by a rollback.
 */
#include "db/demo/demo_data.h"

#include "db/accounts.h"
#include "db/attached_database.h"
#include "db/demo/demo_writer.h"
#include "db/erp_database.h"
#include "db/schema.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <QRandomGenerator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace dorvel::embedded {

using platform::db::sqlite::execute;

namespace {
constexpr int kRolePasswordLength = 29;
}  // namespace

// Draws from the operating system's random source, not from the demo seed, so equal seeds still
// give different passwords. The size of alphabet includes the terminating null; subtracting 1
// leaves 36, and bounded excludes its limit, so the index runs from 0 to 35.
std::string generatedRolePassword() {
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::string password;
    for (int i = 0; i < kRolePasswordLength; ++i)
        password += alphabet[QRandomGenerator::system()->bounded(static_cast<quint32>(sizeof alphabet - 1))];
    return password;
}

void writeSecretFile(const std::filesystem::path& path, const std::string& secret) {
    // O_NOFOLLOW makes the open fail when the path itself is a symbolic link, so the secret is not
    // written through it to another file.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw std::runtime_error("Cannot write " + path.string() + ": " + std::strerror(errno));
    const std::string text = secret + "\n";
    // The mode given to open applies only to a file it creates; fchmod also narrows a file that
    // already existed, before the secret goes in.
    const bool ok =
        ::fchmod(fd, 0600) == 0 && ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    // Kept before close, which may change errno.
    const int error = errno;
    ::close(fd);
    if (!ok) throw std::runtime_error("Cannot write " + path.string() + ": " + std::strerror(error));
}

namespace {

// One schema file is enough, so a partial set also counts as a database and is not overwritten
// without replaceExisting.
bool holdsDatabase(const std::filesystem::path& dir) {
    for (const auto& schema : schemaNames())
        if (std::filesystem::exists(schemaFile(dir, schema))) return true;
    return false;
}

// The write-ahead log and its index beside a schema file.
void removeLogs(const std::filesystem::path& file) {
    std::error_code ignored;
    for (const char* suffix : {"-wal", "-shm"}) std::filesystem::remove(file.string() + suffix, ignored);
}

// Errors are ignored because this runs while another exception is being handled, and that one must
// reach the caller.
void removeDatabaseFiles(const std::filesystem::path& dir) {
    std::error_code ignored;
    for (const auto& schema : schemaNames()) {
        std::filesystem::remove(schemaFile(dir, schema), ignored);
        removeLogs(schemaFile(dir, schema));
    }
    std::filesystem::remove(dir / kRoleSecretFile, ignored);
}

// A hidden folder beside dir, on the same file system.
std::filesystem::path stagingFolder(const std::filesystem::path& dir) {
    // A trailing slash leaves an empty file name, which the next line strips: "/data/erp/" becomes
    // "/data/erp" and the result is "/data/.erp.new". Staying on one file system matters because
    // rename cannot cross to another.
    std::filesystem::path clean = std::filesystem::absolute(dir).lexically_normal();
    if (!clean.has_filename()) clean = clean.parent_path();
    return clean.parent_path() / ("." + clean.filename().string() + ".new");
}

// Moves a complete database from staging over the one in dir, file by file;
// each move replaces its old file in one step.
void moveDatabaseOver(const std::filesystem::path& staging, const std::filesystem::path& dir) {
    for (const auto& schema : schemaNames()) {
        // A log an earlier file left (a crashed writer) must not be played over the new one.
        removeLogs(schemaFile(dir, schema));
        // Only the schema file moves, not a log beside it, so the connection that built it must be
        // closed first; SQLite then folds the log into the file.
        std::filesystem::rename(schemaFile(staging, schema), schemaFile(dir, schema));
    }
    // Without a new secret file the caller chose the password, and an old file would hold one that
    // no longer fits the role.
    if (std::filesystem::exists(staging / kRoleSecretFile))
        std::filesystem::rename(staging / kRoleSecretFile, dir / kRoleSecretFile);
    else std::filesystem::remove(dir / kRoleSecretFile);
}

// Must run before BEGIN, since SQLite ignores a change of foreign_keys inside a transaction.
// References between the loaded rows are therefore not checked. The negative cache size counts
// KiB: 65536 KiB is 64 MiB for each schema.
void setBulkLoadPragmas(sqlite3* db) {
    execute(db, "PRAGMA foreign_keys = OFF");
    for (const auto& schema : schemaNames()) {
        execute(db, "PRAGMA " + schema + ".journal_mode = OFF");
        execute(db, "PRAGMA " + schema + ".synchronous = OFF");
        execute(db, "PRAGMA " + schema + ".cache_size = -65536");
    }
}

// Both users get the same password and differ in what they see: companies 4 and 5, the first
// without a customer account, are visible to the manager only.
void writeAccounts(sqlite3* db, const DemoOptions& options, const std::string& rolePassword) {
    addUser(db, kDemoUser, options.password);
    addUser(db, kManagerUser, options.password);
    for (const std::int64_t company : {1, 2, 3}) grantCompany(db, kDemoUser, company);
    for (const std::int64_t company : {1, 2, 3, 4, 5}) grantCompany(db, kManagerUser, company);
    setRolePassword(db, kDemoRole, rolePassword);
}

void build(const std::filesystem::path& dir, const DemoOptions& options, const std::string& rolePassword,
           const DemoProgress& progress) {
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
    // Maps the writer's 0 to 1 onto the span from 0.02 to 0.80, where the index step takes over:
    // half done shows as 0.41.
    demo::writeDemoData(db, options.lots, options.seed,
                        [&](double done) { say("Gerando romaneios, pedidos e lotes", 0.02 + 0.78 * done); });
    say("Criando índices", 0.80);
    // Indexes come after the rows, which is cheaper than updating them on each insert, and before
    // ANALYZE, which gathers statistics on them too.
    createIndexes(db);
    say("Calculando estatísticas", 0.95);
    for (const auto& schema : schemaNames()) execute(db, "ANALYZE " + schema);
    execute(db, "COMMIT");
    // Stays after COMMIT, because SQLite cannot switch to or from write-ahead logging inside a
    // transaction.
    useWriteAheadLog(db);
    say("Banco de demonstração pronto", 1.0);
}

}  // namespace

void buildDemoDatabase(const std::filesystem::path& dir, const DemoOptions& options, DemoProgress progress) {
    // The options are checked before the disk is touched; zero lots is accepted.
    if (options.lots < 0) throw std::invalid_argument("The number of lots cannot be negative.");
    if (options.password.empty()) throw std::invalid_argument("The demo users need a password.");
    const bool replacing = holdsDatabase(dir);
    if (replacing && !options.replaceExisting)
        throw std::runtime_error("The folder " + dir.string() +
                                 " already holds a database; choose an empty folder or ask to replace it.");
    // A database being replaced is built beside the old one and moved over
    // it only when complete: a failure (a full disk) leaves the old one as it was.
    const std::filesystem::path target = replacing ? stagingFolder(dir) : dir;
    // Clears what an interrupted earlier run may have left in the staging folder.
    if (replacing) std::filesystem::remove_all(target);
    std::filesystem::create_directories(target);
    const bool generated = options.rolePassword.empty();
    const std::string rolePassword = generated ? generatedRolePassword() : options.rolePassword;
    try {
        build(target, options, rolePassword, progress);
        // Written into the target, so that when replacing it moves together with the database
        // whose role it opens. A password given by the caller is not written to a file.
        if (generated) writeSecretFile(target / kRoleSecretFile, rolePassword);
        if (replacing) {
            moveDatabaseOver(target, dir);
            std::filesystem::remove_all(target);
        }
    } catch (...) {
        // Without a replacement the build ran in dir itself, which held no schema file before, so
        // the schema files deleted here come from this run. The folder stays.
        std::error_code ignored;
        if (replacing) std::filesystem::remove_all(target, ignored);
        else removeDatabaseFiles(dir);
        throw;
    }
}

}  // namespace dorvel::embedded
