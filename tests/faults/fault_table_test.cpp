// Faults from outside: a full disk while writing a PDF, a page image or the
// demo database, a schema file missing or corrupted, a database locked by
// another program, two runs at once. Each case runs the real program and
// checks that it names the cause, exits as it should, leaves no partial
// output and keeps the earlier file intact.
#include "run_program.h"
#include "temp_dir.h"

#include "db/demo/demo_data.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>

#include <sqlite3.h>

#include <gtest/gtest.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>

namespace fs = std::filesystem;
using testsupport::ProgramResult;
using testsupport::TempDir;

namespace {

// A small demo database built once; each case works on a copy of its own.
const fs::path& demoDatabase() {
    // The lambda runs on the first call only, so the costly build happens once per process and
    // later calls return the same folder. Cases must not write here, since each Workspace is
    // copied from it.
    static TempDir* folder = [] {
        auto* dir = new TempDir();
        dorvel::embedded::DemoOptions options;
        options.lots = 1500;
        options.seed = 11;
        dorvel::embedded::buildDemoDatabase(dir->path() / "db", options);
        return dir;
    }();
    static const fs::path path = folder->path() / "db";
    return path;
}

// Groups the orders of the shared database by company and remembers the company with the highest
// count. The number also holds for the workspaces, because they are copies of the same data.
int busiestCompany() {
    static const int company = [] {
        sqlite3* db = nullptr;
        // Opened read-only, so asking the question cannot alter the database that the workspaces
        // are copied from.
        sqlite3_open_v2((demoDatabase() / "dorvel_ven.db").c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* stmt = nullptr;
        sqlite3_prepare_v2(db, "SELECT codigo_empresa FROM pedido GROUP BY 1 ORDER BY count(*) DESC LIMIT 1", -1, &stmt,
                           nullptr);
        // With no order to count, the answer falls back to company 1.
        const int found = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int(stmt, 0) : 1;
        sqlite3_finalize(stmt);
        sqlite3_close(db);
        return found;
    }();
    return company;
}

// Reads the file unchanged, byte for byte. A file that cannot be opened gives an empty string, not
// an error.
std::string fileBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Lists one level only: a subfolder appears by its name, its contents do not.
std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
}

// The program under a limit on the size of any file it writes, as a full
// disk would stop it: writes beyond fail with "File too large".
ProgramResult runWithFileLimit(int kilobytes, const QStringList& args) {
    // A process that passes the limit normally dies of SIGXFSZ. Ignoring the signal, which exec
    // preserves, makes the write fail with an error the program can report. Bash counts the limit
    // in blocks of 1024 bytes, so 8 stops each file at 8192 bytes. The program path arrives as $0
    // and its arguments as $@, and exec leaves the program's own exit code to be read.
    QStringList shellArgs{"-c", QStringLiteral("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(kilobytes),
                          QStringLiteral(RELATORIOS_PROGRAM)};
    return testsupport::runProgram("/bin/bash", shellArgs + args);
}

ProgramResult run(const QStringList& args) { return testsupport::runProgram(RELATORIOS_PROGRAM, args); }

// The program as a user who may read the database but not write in its
// folder. Run as root, the program runs as nobody for it (root may write anywhere).
constexpr uid_t kReader = 65534;
ProgramResult runAsReader(const QStringList& args) {
    // An ordinary user is already bound by the mode bits, and could not switch to another user
    // anyway.
    if (::geteuid() != 0) return run(args);
    // The two ids repeat kReader and must change with it: the read-only case gives the files to
    // kReader, and another user could not open them. Clearing the groups drops the supplementary
    // rights inherited from root.
    return testsupport::runProgram("/usr/bin/setpriv", QStringList{"--reuid=65534", "--regid=65534", "--clear-groups",
                                                                   "--", QStringLiteral(RELATORIOS_PROGRAM)} +
                                                           args);
}

// Replaces the whole mode, so bits not named are lost. A folder gets its new mode before it is
// entered, so an ordinary caller must leave read and execute in the folder mode or the walk stops.
void setModeOfTree(const fs::path& top, fs::perms folders, fs::perms files) {
    fs::permissions(top, folders);
    for (const auto& entry : fs::recursive_directory_iterator(top))
        fs::permissions(entry.path(), entry.is_directory() ? folders : files);
}

// One case's private folder, with a database it may damage and an output folder that starts empty.
struct Workspace {
    // Must stay declared first: db and out are initialised from its path.
    TempDir dir;
    fs::path db = dir.path() / "db";
    fs::path out = dir.path() / "out";
    Workspace() {
        fs::copy(demoDatabase(), db, fs::copy_options::recursive);
        fs::create_directories(out);
    }
    // Builds the whole command line, with the caller's output options at the end. The wide period
    // keeps the result from depending on the dates in the demo data.
    QStringList r203(const QStringList& output) const {
        // gerente may see every company: the one with most orders is sure to print.
        return QStringList{"r203",
                           "--db",
                           QString::fromStdString(db.string()),
                           "--user",
                           "gerente",
                           "--company",
                           QString::number(busiestCompany()),
                           "--from",
                           "01/01/2000",
                           "--to",
                           "31/12/2099"} +
               output;
    }
    // Cases look for the file as out / "r203.pdf", so the name must agree with theirs.
    QString pdf() const { return QString::fromStdString((out / "r203.pdf").string()); }
};

struct Outcome {
    int exitCode;
    const char* says;  // a pattern to find on standard error; nullptr: nothing asked
};

// The cases check with EXPECT, not ASSERT: a fatal check returns nothing, which a function
// returning ProgramResult cannot do, and after a failed check the exit code and message are still
// compared.
struct FaultCase {
    // Becomes the test's name with punctuation and spaces turned into underscores, so two names
    // must differ in letters or digits.
    const char* name;
    // Prepares the workspace, runs the program, checks what it left; returns what it did.
    std::function<ProgramResult(Workspace&)> run;
    Outcome expected;
};

const FaultCase kFaults[] = {
    {"pdf on a full disk keeps the earlier file",
     [](Workspace& w) {
         // An unlimited run first makes the good file that the limited run must leave alone.
         EXPECT_EQ(run(w.r203({"--pdf", w.pdf()})).exitCode, 0);
         const std::string before = fileBytes(w.out / "r203.pdf");
         // The limit has to be smaller than the report, or the run would succeed and the expected
         // exit code would not come.
         const auto result = runWithFileLimit(8, w.r203({"--pdf", w.pdf()}));
         EXPECT_EQ(fileBytes(w.out / "r203.pdf"), before) << "the earlier PDF was touched";
         // Comparing the whole listing also catches a temporary file under another name.
         EXPECT_EQ(namesIn(w.out), std::set<std::string>{"r203.pdf"}) << "a partial file was left behind";
         return result;
     },
     {1, "File too large"}},
    {"png pages on a full disk leave no partial image",
     [](Workspace& w) {
         const auto result = runWithFileLimit(8, w.r203({"--png", QString::fromStdString(w.out.string())}));
         // Pages finished before the failure may stay; whatever is there must load as an image. An
         // empty folder passes too.
         for (const auto& name : namesIn(w.out)) {
             QImage image(QString::fromStdString((w.out / name).string()));
             EXPECT_FALSE(image.isNull()) << name << " is a partial image";
         }
         return result;
     },
     {1, "File too large"}},
    {"demo database on a full disk keeps the old one",
     [](Workspace& w) {
         const std::string before = fileBytes(w.db / "dorvel_pcp.db");
         // Asks for 2000 lots where the copy was built with 1500, so a replaced database would
         // differ from the bytes kept above.
         const auto result =
             runWithFileLimit(64, {"demo-db", QString::fromStdString(w.db.string()), "--lots", "2000", "--replace"});
         EXPECT_EQ(fileBytes(w.db / "dorvel_pcp.db"), before) << "the old database was touched";
         // Looks one level up, where a new database folder built beside the old one would show.
         EXPECT_EQ(namesIn(w.dir.path()), (std::set<std::string>{"db", "out"})) << "a partial folder was left";
         return result;
     },
     {1, "File too large|pode estar cheio"}},
    {"png pages of an earlier, longer report go; files not ours stay",
     [](Workspace& w) {
         // What a report of 120 pages left, and a file of someone else's.
         for (const char* stale : {"r203-004.png", "r203-099.png", "r203-120.png"})
             std::ofstream(w.out / stale) << "an earlier page\n";
         std::ofstream(w.out / "notas.txt") << "not a page\n";
         const auto result = run(w.r203({"--png", QString::fromStdString(w.out.string())}));
         // The page count comes from the program's own message on standard output. Without a match
         // it stays 0 and the check for more than 0 fails.
         const auto said = QRegularExpression(QStringLiteral("\\((\\d+) PNG pages\\)")).match(result.out);
         const int pages = said.hasMatch() ? said.captured(1).toInt() : 0;
         std::set<std::string> expected{"notas.txt"};
         // With 12 pages the folder must hold r203-001.png to r203-012.png and notas.txt: page 4
         // is there as a new page, while 099 and 120 must be gone.
         for (int page = 1; page <= pages; ++page)
             expected.insert(QString("r203-%1.png").arg(page, 3, 10, QChar('0')).toStdString());
         EXPECT_GT(pages, 0);
         // Keeps the stale pages 099 and 120 beyond the end of the new report, without which the
         // case would prove nothing.
         EXPECT_LT(pages, 99) << "the new report is shorter than the one before";
         EXPECT_EQ(namesIn(w.out), expected);
         return result;
     },
     {0, nullptr}},
    {"missing schema file",
     [](Workspace& w) {
         fs::remove(w.db / "dorvel_pcp.db");
         const auto result = run(w.r203({"--pdf", w.pdf()}));
         EXPECT_FALSE(fs::exists(w.out / "r203.pdf"));
         return result;
     },
     {1, "dorvel_pcp"}},
    {"truncated database file",
     [](Workspace& w) {
         // The first 3000 bytes keep SQLite's 100-byte header, so the file is still recognised as
         // a database, but content it refers to is cut off.
         fs::resize_file(w.db / "dorvel_ven.db", 3000);
         const auto result = run(w.r203({"--pdf", w.pdf()}));
         EXPECT_FALSE(fs::exists(w.out / "r203.pdf"));
         return result;
     },
     {1, "malformed"}},
    {"database file overwritten with other bytes",
     [](Workspace& w) {
         // Here the header itself is overwritten, so SQLite refuses the file as no database at
         // all, unlike the truncated one.
         std::ofstream(w.db / "dorvel_fis.db", std::ios::binary | std::ios::trunc) << std::string(8192, 'x');
         const auto result = run(w.r203({"--pdf", w.pdf()}));
         EXPECT_FALSE(fs::exists(w.out / "r203.pdf"));
         return result;
     },
     {1, "not a database"}},
    {"a report beside another program's write",
     [](Workspace& w) {
         sqlite3* other = nullptr;
         sqlite3_open((w.db / "dorvel_pcp.db").c_str(), &other);
         // In WAL mode this transaction keeps out other writers but lets readers go on. In a
         // rollback-journal mode it would shut readers out as well, and the report would fail.
         EXPECT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
         const auto result = run(w.r203({"--pdf", w.pdf()}));
         sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
         sqlite3_close(other);
         EXPECT_TRUE(fs::exists(w.out / "r203.pdf")) << "a reader waited for a writer";
         return result;
     },
     {0, nullptr}},
    {"database locked by another program",
     [](Workspace& w) {
         // A program that takes the file for itself alone shuts readers out.
         sqlite3* other = nullptr;
         sqlite3_open((w.db / "dorvel_pcp.db").c_str(), &other);
         EXPECT_EQ(sqlite3_exec(other, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                   SQLITE_OK);
         const auto result = run(w.r203({"--pdf", w.pdf()}));
         sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
         // In exclusive locking mode the locks outlast the ROLLBACK; closing the connection
         // releases them.
         sqlite3_close(other);
         EXPECT_FALSE(fs::exists(w.out / "r203.pdf"));
         return result;
     },
     {1, "locked"}},
    {"read-only database folder",
     [](Workspace& w) {
         using fs::perms;
         // The reader owns the files (a role secret must be its owner's only) but may not write.
         if (::geteuid() == 0) {
             for (const auto& entry : fs::recursive_directory_iterator(w.dir.path()))
                 EXPECT_EQ(::lchown(entry.path().c_str(), kReader, kReader), 0);
             // The recursive walk does not visit its starting folder, so that one changes owner
             // separately.
             EXPECT_EQ(::chown(w.dir.path().c_str(), kReader, kReader), 0);
         }
         // Only the database tree loses its write bits; the output folder stays writable for the
         // PDF.
         setModeOfTree(w.db, perms::owner_read | perms::owner_exec, perms::owner_read);
         const std::string before = fileBytes(w.db / "dorvel_ven.db");
         const auto result = runAsReader(w.r203({"--pdf", w.pdf()}));
         // An ordinary user cannot remove entries from a folder without write permission, so the
         // rights come back before the workspace goes.
         setModeOfTree(w.db, perms::owner_all, perms::owner_read | perms::owner_write);
         EXPECT_EQ(fileBytes(w.db / "dorvel_ven.db"), before);
         EXPECT_TRUE(fs::exists(w.out / "r203.pdf")) << "a report that only reads needs no right to write";
         return result;
     },
     {0, nullptr}},
    {"two report runs at once on one database",
     [](Workspace& w) {
         // Started directly because run() returns only with a finished result, and the two runs
         // have to overlap.
         QProcess first, second;
         const auto otherPdf = QString::fromStdString((w.out / "other.pdf").string());
         first.start(RELATORIOS_PROGRAM, w.r203({"--pdf", w.pdf()}));
         second.start(RELATORIOS_PROGRAM, w.r203({"--pdf", otherPdf}));
         // Each wait allows 300000 ms, five minutes; if the first run times out, the second is not
         // waited for.
         EXPECT_TRUE(first.waitForFinished(300000) && second.waitForFinished(300000));
         EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
         EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
         // Only the lengths are compared, so bytes that vary between runs without changing the
         // size do not matter.
         EXPECT_EQ(fileBytes(w.out / "r203.pdf").size(), fileBytes(w.out / "other.pdf").size());
         // The first run goes through the common check, with -1 for a crash as the failure message
         // there says; the second was checked above.
         return ProgramResult{first.exitStatus() == QProcess::NormalExit ? first.exitCode() : -1,
                              QString::fromUtf8(first.readAllStandardOutput()),
                              QString::fromUtf8(first.readAllStandardError())};
     },
     {0, nullptr}},
};

class Faults : public ::testing::TestWithParam<FaultCase> {};
}  // namespace

TEST_P(Faults, NameTheCauseExitCleanlyAndKeepEarlierFiles) {
    // The child processes inherit the environment, so this must be set before any case starts the
    // program.
    qputenv("RELATORIOS_PASSWORD", "demo");
    Workspace workspace;
    const FaultCase& c = GetParam();
    const ProgramResult result = c.run(workspace);
    EXPECT_EQ(result.exitCode, c.expected.exitCode) << "(-1: crashed or hung)\n" << result.err.toStdString();
    // A case with nullptr leaves standard error unread, even if something was written there.
    if (c.expected.says) {
        // The text is a regular expression, so "File too large|pode estar cheio" accepts either
        // wording, in any letter case.
        const QRegularExpression pattern(QString::fromUtf8(c.expected.says), QRegularExpression::CaseInsensitiveOption);
        EXPECT_TRUE(result.err.contains(pattern)) << "expected to read '" << c.expected.says << "' in:\n"
                                                  << result.err.toStdString();
    }
}

// The generator names each test after its case instead of its index. GoogleTest accepts only
// letters, digits and underscores there: "missing schema file" becomes missing_schema_file.
INSTANTIATE_TEST_SUITE_P(, Faults, ::testing::ValuesIn(kFaults), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});
