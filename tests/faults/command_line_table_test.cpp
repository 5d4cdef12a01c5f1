// Command lines a person may get wrong, for both programs: each is refused
// with a message that says what to change and the exit status of its kind
// (2 for the command line itself, 1 for what the database or the files
// said), and no secret written on the command line (a password inside a
// database address) ever shows in what the program prints. The programs
// also blank a --password from their own command line once read.
#include "run_program.h"
#include "temp_dir.h"
#include "test_database.h"

#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

namespace fs = std::filesystem;
using testsupport::TempDir;
using testsupport::TestDatabase;

namespace {

constexpr const char* kSecret = "S3cr";  // every password below starts so

const TestDatabase& database() {
    static const TestDatabase* db = new TestDatabase(testsupport::Engine::Embedded);
    return *db;
}

struct CommandLine {
    const char* what;
    const char* program;
    QStringList args;  // "{db}" stands for the test database's folder, "{out}" for a fresh folder
    int exitCode;
    const char* says;
    // Prepares files or the environment in the fresh folder before the run.
    std::function<void(const fs::path& out)> prepare = {};
};

QStringList r203(const QStringList& more) {
    return QStringList{"r203", "--user", "teste", "--company", "1", "--pdf", "{out}/r.pdf"} + more;
}
QStringList r203On(const QString& db, const QStringList& more) {
    return r203(QStringList{"--db", db, "--from", "01/01/2026", "--to", "31/01/2026"} + more);
}

const CommandLine kCommandLines[] = {
    // A password inside a malformed address.
    {"relatorios: bad percent-encoding in the address's password", RELATORIOS_PROGRAM,
     r203On("postgresql://demo:S3cr%zzX@localhost:1/erp", {}), 1, "invalid percent-encoded token"},
    {"relatorios: a scheme typo before an address with a password", RELATORIOS_PROGRAM,
     r203On("postgresq://demo:S3cretX@localhost/erp", {}), 1, "postgresq://demo:\\*\\*\\*@localhost/erp"},
    {"relatorios: password= in a connection string", RELATORIOS_PROGRAM,
     r203On("host=localhost port=1 password='S3cret X' dbname=erp sslmode=nonsense", {}), 1, "sslmode"},
    {"relatorios: password= in an address's query", RELATORIOS_PROGRAM,
     r203On("postgresql://localhost:1/erp?password=S3cretX&sslmode=nonsense", {}), 1, "sslmode"},
    {"erp-host: bad percent-encoding in the address's password",
     ERP_HOST_PROGRAM,
     {"--db", "postgresql://demo:S3cr%zzX@localhost:1/erp", "--user", "demo", "--check"},
     1,
     "invalid percent-encoded token"},
    {"erp-host: a scheme typo before an address with a password",
     ERP_HOST_PROGRAM,
     {"--db", "postgresq://demo:S3cretX@localhost/erp", "--user", "demo", "--check"},
     1,
     "postgresq://demo:\\*\\*\\*@localhost/erp"},
    // What the module refuses, refused by the programs before it.
    {"relatorios: a language the module does not have", RELATORIOS_PROGRAM, r203On("{db}", {"--language", "99"}), 2,
     "--language needs a whole number from 1 to 3"},
    {"erp-host: a language the module does not have",
     ERP_HOST_PROGRAM,
     {"--db", "{db}", "--user", "teste", "--language", "9", "--check"},
     2,
     "--language needs a whole number from 1 to 3"},
    {"erp-host: a company the user may not see",
     ERP_HOST_PROGRAM,
     {"--db", "{db}", "--user", "teste", "--company", "3", "--check"},
     1,
     "The company 3 is not one the user"},
    {"erp-host: a role password file others may read",
     ERP_HOST_PROGRAM,
     {"--db", "{db}", "--user", "teste", "--check"},
     2,
     "may be read by other users",
     [](const fs::path& out) {
         std::ofstream(out / "role.secret") << TestDatabase::kRolePassword << "\n";
         fs::permissions(out / "role.secret", fs::perms(0644));
         qputenv("RELATORIOS_ROLE_PASSWORD_FILE", QByteArray::fromStdString((out / "role.secret").string()));
     }},
    {"erp-host: everything right",
     ERP_HOST_PROGRAM,
     {"--db", "{db}", "--user", "teste", "--company", "2", "--check"},
     0,
     nullptr},
    // The command line itself: each program names what it does not take.
    {"relatorios: an option no report has", RELATORIOS_PROGRAM, r203On("{db}", {"--bogus"}), 2,
     "unknown option '--bogus'"},
    {"relatorios: a company beyond an int, not company 1", RELATORIOS_PROGRAM,
     r203({"--db", "{db}", "--company", "4294967297", "--manifest", "1"}), 2,
     "--company needs a whole number from -2147483648 to 2147483647, not '4294967297'"},
    {"relatorios: a manifest beyond 64 bits", RELATORIOS_PROGRAM,
     r203({"--db", "{db}", "--manifest", "18446744073709551617"}), 2, "--manifest needs a whole number from"},
    {"relatorios: a manifest and a period", RELATORIOS_PROGRAM, r203On("{db}", {"--manifest", "1"}), 2,
     "give either --manifest or --from and --to, not both"},
    {"relatorios: neither PDF nor PNG",
     RELATORIOS_PROGRAM,
     {"r203", "--db", "{db}", "--user", "teste", "--company", "1", "--manifest", "1"},
     2,
     "give exactly one of --pdf FILE and --png DIR"},
    {"relatorios: a report's own help", RELATORIOS_PROGRAM, {"r203", "--help"}, 0, "--manifest N"},
    {"relatorios: a seed below 0",
     RELATORIOS_PROGRAM,
     {"demo-db", "{out}/db", "--seed", "-1"},
     2,
     "--seed needs a whole number from 0 to"},
    {"relatorios: two folders for one demo",
     RELATORIOS_PROGRAM,
     {"demo-db", "{out}/a", "{out}/b"},
     2,
     "unexpected argument"},
    {"erp-host: an option it does not have",
     ERP_HOST_PROGRAM,
     {"--db", "{db}", "--user", "teste", "--bogus"},
     2,
     "unknown option '--bogus'"},
    {"erp-host: a value missing", ERP_HOST_PROGRAM, {"--user", "teste", "--db"}, 2, "Missing value after '--db'"},
    {"erp-host: its help", ERP_HOST_PROGRAM, {"--help"}, 0, "--check"},
    {"erp-host: values written with =",
     ERP_HOST_PROGRAM,
     {"--db={db}", "--user=teste", "--company=2", "--check"},
     0,
     "current company: 2"},
    // Dates.
    {"relatorios: a start date before 1900", RELATORIOS_PROGRAM,
     r203({"--db", "{db}", "--from", "01/01/1899", "--to", "31/01/2026"}), 2, "--from needs a date after 30/12/1899"},
    {"relatorios: an end date before 1900", RELATORIOS_PROGRAM,
     r203({"--db", "{db}", "--from", "01/01/2026", "--to", "15/07/1850"}), 2, "--to needs a date after 30/12/1899"},
    {"relatorios: a start date and no end date", RELATORIOS_PROGRAM, r203({"--db", "{db}", "--from", "01/01/2026"}), 1,
     "É necessário informar a data final"},
};

class CommandLines : public ::testing::TestWithParam<CommandLine> {};

}  // namespace

TEST_P(CommandLines, AreRefusedWithTheirMessageAndNoSecret) {
    const CommandLine& c = GetParam();
    TempDir out;
    QStringList args = c.args;
    for (QString& arg : args)
        arg.replace("{db}", QString::fromStdString(database().folder().string()))
            .replace("{out}", QString::fromStdString(out.path().string()));
    qputenv("RELATORIOS_PASSWORD", TestDatabase::kPassword);
    qputenv("RELATORIOS_ROLE_PASSWORD", TestDatabase::kRolePassword);
    if (c.prepare) {
        qunsetenv("RELATORIOS_ROLE_PASSWORD");
        c.prepare(out.path());
    }
    const auto result = testsupport::runProgram(c.program, args, 120000);
    qunsetenv("RELATORIOS_PASSWORD");
    qunsetenv("RELATORIOS_ROLE_PASSWORD");
    qunsetenv("RELATORIOS_ROLE_PASSWORD_FILE");

    const QString said = result.out + result.err;
    EXPECT_EQ(result.exitCode, c.exitCode) << "(-1: crashed or hung)\n" << said.toStdString();
    if (c.says) {
        EXPECT_TRUE(said.contains(QRegularExpression(QString::fromUtf8(c.says)))) << "expected '" << c.says << "' in:\n"
                                                                                  << said.toStdString();
    }
    EXPECT_FALSE(said.contains(kSecret)) << "a secret shows in:\n" << said.toStdString();
}

INSTANTIATE_TEST_SUITE_P(, CommandLines, ::testing::ValuesIn(kCommandLines), [](const auto& info) {
    std::string name = std::to_string(info.index) + "_" + info.param.what;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

// Each program, given --password and then told to read the password from
// standard input, waits there: by then the --password on its command line
// (what every local user reads in /proc/PID/cmdline) must be blank.
TEST(CommandLinePasswords, AreBlankedOnceRead) {
    const struct {
        const char* program;
        QStringList args;
    } runs[] = {
        {RELATORIOS_PROGRAM, r203On(QString::fromStdString(database().folder().string()),
                                    {"--password", "S3cretX", "--password-file", "-"})},
        {RELATORIOS_PROGRAM,
         r203On(QString::fromStdString(database().folder().string()), {"--password=S3cretX", "--password-file", "-"})},
        {ERP_HOST_PROGRAM,
         {"--db", QString::fromStdString(database().folder().string()), "--user", "teste", "--password", "S3cretX",
          "--password-file", "-", "--check"}},
    };
    for (const auto& run : runs) {
        QProcess process;
        process.start(run.program, run.args);
        ASSERT_TRUE(process.waitForStarted());
        const std::string cmdline = "/proc/" + std::to_string(process.processId()) + "/cmdline";
        std::string seen;
        for (int attempt = 0; attempt < 3000; ++attempt) {  // at most 30 s for a blank that never comes
            std::ifstream in(cmdline, std::ios::binary);
            seen.assign(std::istreambuf_iterator<char>(in), {});
            // Until the program runs (before its exec the child shows this test's command line) and blanks.
            if (seen.find("--password-file") != std::string::npos && seen.find("S3cretX") == std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        EXPECT_EQ(seen.find("S3cretX"), std::string::npos) << run.program << " still shows its --password";
        EXPECT_NE(seen.find("--password-file"), std::string::npos) << "the rest of the command line stays";
        process.write("senha-teste\n");
        process.closeWriteChannel();
        EXPECT_TRUE(process.waitForFinished(120000));
    }
}
