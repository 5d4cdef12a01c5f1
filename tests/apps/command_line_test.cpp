// The programs' shared command-line reading: values written both ways,
// refusals that name the option, whole numbers that never wrap, and where a
// password comes from.
#include "common/command_line.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// All the tests in this file parse against this one list. passwordOptions() supplies --password
// and --password-file, which the password test depends on.
QList<QCommandLineOption> options() {
    using command_line::valued;
    return QList<QCommandLineOption>{valued("company", "N", "company"), valued("lots", "N", "lots"),
                                     command_line::flag("check", "check")} +
           command_line::passwordOptions();
}

// Parses and reads --company as an int and --lots as a count from 1; the
// refusal's text when there is one.
std::string refusal(const QStringList& args, qsizetype positionals = 0) {
    // std::invalid_argument alone becomes text. Another exception type escapes and fails the test
    // instead of passing for a refusal.
    try {
        QCommandLineParser parser;
        parser.addOptions(options());
        command_line::parse(parser, args, positionals);
        // Both options are read even when the arguments omit them, so an absent option must not
        // throw: the accepted row with --company alone leaves --lots out. The target type sets the
        // limits: 4294967297 is 2^32 + 1 and would become 1 if cut to 32 bits.
        command_line::wholeNumber<int>(parser, "company");
        // The explicit 1 is the lowest value taken, so 0 is refused. 18446744073709551617 is 2^64
        // + 1, which a 64-bit wrap would turn into an acceptable 1.
        command_line::wholeNumber<std::int64_t>(parser, "lots", 1);
        return {};
    } catch (const std::invalid_argument& e) {
        return e.what();
    }
}

}  // namespace

TEST(CommandLineOptions, RefuseWhatIsWrongNamingTheOption) {
    const struct {
        const char* what;
        QStringList args;
        const char* refusal;  // empty: accepted
    } cases[] = {
        {"value after a blank", {"--company", "2", "--lots", "10"}, ""},
        {"value after =", {"--company=2", "--lots=10", "--check"}, ""},
        {"a negative value is a value, not an option", {"--company", "-3"}, ""},
        {"an option no program has", {"--bogus"}, "unknown option '--bogus'"},
        {"a flag given a value", {"--check=yes"}, "Unexpected value after '--check'."},
        {"a value missing at the end", {"--company"}, "Missing value after '--company'."},
        {"an argument where none is taken", {"--check", "extra"}, "unexpected argument 'extra'"},
        {"a word, not a number", {"--company", "two"}, "--company needs a whole number, not 'two'"},
        {"a number with text after it", {"--company", "2x"}, "--company needs a whole number, not '2x'"},
        {"beyond an int: no wrap to company 1",
         {"--company", "4294967297"},
         "--company needs a whole number from -2147483648 to 2147483647, not '4294967297'"},
        {"beyond 64 bits", {"--lots", "18446744073709551617"}, "--lots needs a whole number from 1 to"},
        {"below the lowest", {"--lots", "0"}, "--lots needs a whole number from 1 to 9223372036854775807, not '0'"},
    };
    for (const auto& c : cases) {
        const std::string said = refusal(c.args);
        // rfind from position 0 is a prefix test, so a row may give just the start of a message,
        // as the "from 1 to" row does. An accepted row must produce no text whatever.
        if (!*c.refusal) EXPECT_EQ(said, "") << c.what;
        else EXPECT_EQ(said.rfind(c.refusal, 0), 0u) << c.what << ": " << said;
    }
    EXPECT_EQ(refusal({"DIR"}, 1), "") << "one argument where one is taken";
    EXPECT_EQ(refusal({"DIR", "OTHER"}, 1), "unexpected argument 'OTHER'");
}

TEST(CommandLineOptions, PasswordComesFromTheFileThenTheOptionThenTheEnvironment) {
    testsupport::TempDir dir;
    const auto file = dir.path() / "password";
    // The password is the first line without its ending, so neither the \r nor the second line may
    // appear in the result. The temporary stream closes at the end of this statement, before the
    // file is read.
    std::ofstream(file) << "from-file\r\nsecond line\n";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    const QString fileName = QString::fromStdString(file.string());
    qputenv("RELATORIOS_PASSWORD", "from-environment");
    // The variable stays set for all four rows. The last row yields an empty password purely
    // because its environment flag is false.
    const struct {
        QStringList args;
        bool environment;
        const char* password;
    } cases[] = {
        {{"--password-file", fileName, "--password", "given"}, true, "from-file"},
        {{"--password=given"}, true, "given"},
        {{}, true, "from-environment"},
        {{}, false, ""},
    };
    for (const auto& c : cases) {
        QCommandLineParser parser;
        parser.addOptions(options());
        command_line::parse(parser, c.args);
        EXPECT_EQ(command_line::password(parser, c.environment), c.password) << c.args.join(' ').toStdString();
    }
    // The variable belongs to the whole process and would otherwise reach tests that run later.
    qunsetenv("RELATORIOS_PASSWORD");

    // A password file others may read is no secret any more.
    std::filesystem::permissions(file, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
    QCommandLineParser parser;
    parser.addOptions(options());
    command_line::parse(parser, {"--password-file", fileName});
    EXPECT_THROW(command_line::password(parser), std::invalid_argument);
}

// What other users read in /proc/PID/cmdline once the program has copied
// its arguments: every way of writing --password, blank.
TEST(CommandLineOptions, PasswordArgumentsAreBlanked) {
    std::vector<std::string> args = {"prog",    "--password",      "S3cret1", "--password=S3cret2", "-password",
                                     "S3cret3", "--password-file", "keep-me", "--company",          "2"};
    std::vector<char*> argv;
    // The pointers lead into the strings' own buffers, so args must not grow or be reassigned
    // while argv is in use.
    for (std::string& arg : args) argv.push_back(arg.data());
    password_source::blankPasswordArguments(int(argv.size()), argv.data());
    std::string all;
    for (char* arg : argv) all += std::string(arg) + ' ';  // a blanked value reads as empty
    EXPECT_EQ(all.find("S3cret"), std::string::npos) << all;
    // --password-file begins with the same letters as --password, yet its value is a path that
    // must survive the blanking.
    EXPECT_NE(all.find("--password-file keep-me"), std::string::npos) << all;
    EXPECT_NE(all.find("--password= "), std::string::npos) << "the option's name stays: " << all;
}
