// Hosts that follow, or stray from, the documented call order: each runs in
// a process of its own (call_order_host) and must end cleanly, saying what
// the module says in that case.
#include "run_program.h"
#include "temp_dir.h"

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>

namespace {
// This text and the two below are looked up as exact substrings of the host's standard error. If
// the module's wording changes, change it here too: an outdated text makes the rows that expect it
// fail, but lets the rows that forbid it pass without checking anything.
constexpr const char* kUnloadWithoutLibExit = "Need call dxFinalize before free library!";
constexpr const char* kStartFailed = "the report module could not start";
// What the module says on loading when its web-service catalogue texts cannot be read.
constexpr const char* kWebServicesUnregistered = "the web-service descriptions could not be registered";

// One row of the table. Its defaults describe a quiet run: no password file, no broken translation
// file, and none of the three messages above.
struct CallOrder {
    const char* scenario;
    const char* rolePasswordFile = nullptr;  // RELATORIOS_ROLE_PASSWORD_FILE for the host
    bool malformedTranslationFile = false;   // beside the host's executable
    std::vector<const char*> says = {};
    // A row that expects one of these messages must spell out its own list without it, or the two
    // checks contradict each other. The row "start-failed-no-libexit" expects two of them and so
    // forbids only the third.
    std::vector<const char*> neverSays = {kUnloadWithoutLibExit, kStartFailed, kWebServicesUnregistered};
};

const CallOrder kCallOrders[] = {
    {"documented-order"},
    {"documented-order", "/nonexistent/role-password"},
    {"no-application-free-window-no-libexit",
     nullptr,
     false,
     {kUnloadWithoutLibExit},
     {kStartFailed, kWebServicesUnregistered}},
    {"no-application-unload-without-libexit",
     nullptr,
     false,
     {kUnloadWithoutLibExit},
     {kStartFailed, kWebServicesUnregistered}},
    {"host-application-gone-before-release",
     nullptr,
     false,
     {kUnloadWithoutLibExit},
     {kStartFailed, kWebServicesUnregistered}},
    {"libexit-after-host-application-gone"},
    {"module-loaded-before-host-application"},
    {"host-application-then-documented-order"},
    {"host-settings-changed-while-the-module-is-loaded"},
    {"host-application-load-unload-cycles"},
    {"no-application-load-unload-cycles"},
    {"host-application-after-the-module-has-gone"},
    {"exports-from-another-thread",
     nullptr,
     false,
     {"DBSync was called from a thread that is not the application's", "LibExit was called from a thread"},
     {kUnloadWithoutLibExit, kStartFailed, kWebServicesUnregistered, "QObject", "QWidget"}},
    {"host-connection-named-data-base"},
    {"host-date-format-kept"},
    {"host-formats-apart-from-the-module-windows"},
    {"connection-lost-reading-the-handoff", nullptr, false, {"DBSync failed: ORA-03113"}},
    {"connection-lost-deleting-the-handoff", nullptr, false, {"DBSync failed: ORA-03113"}},
    {"connection-lost-reading-the-server-clock", nullptr, false, {"the report failed: ORA-03113"}},
    {"start-failed-then-libexit", nullptr, true, {kStartFailed}, {kUnloadWithoutLibExit, kWebServicesUnregistered}},
    {"start-failed-no-libexit", nullptr, true, {kStartFailed, kUnloadWithoutLibExit}, {kWebServicesUnregistered}},
};

class HostCallOrder : public ::testing::TestWithParam<CallOrder> {};
}  // namespace

// EXPECT is used throughout, so a bad exit code does not hide which messages were missing or
// unwanted.
TEST_P(HostCallOrder, EndsCleanlyAndSaysWhatItShould) {
    const CallOrder& c = GetParam();
    testsupport::TempDir folder;
    // The module reads its toolkit translation file beside the host's
    // executable, so a host with a broken one runs from a folder of its own.
    std::filesystem::path host = CALL_ORDER_HOST;
    if (c.malformedTranslationFile) {
        const auto copy = folder.path() / host.filename();
        std::filesystem::copy_file(host, copy);
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the host starts.
        std::ofstream(folder.path() / "traducaodevexpress.ini") << "not an ini file\n";
        host = copy;
    }
    // Set in this process for the host to inherit. The other branch removes a value left by the
    // shell that started the tests, which would otherwise reach the rows that name no file.
    if (c.rolePasswordFile) qputenv("RELATORIOS_ROLE_PASSWORD_FILE", c.rolePasswordFile);
    else qunsetenv("RELATORIOS_ROLE_PASSWORD_FILE");
    const auto result = testsupport::runProgram(QString::fromStdString(host.string()), {c.scenario}, 120000);
    qunsetenv("RELATORIOS_ROLE_PASSWORD_FILE");

    const std::string err = result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0) << "(-1: crashed or hung) standard error:\n" << err;
    for (const char* text : c.says) EXPECT_NE(err.find(text), std::string::npos) << "missing: " << text << "\n" << err;
    for (const char* text : c.neverSays)
        EXPECT_EQ(err.find(text), std::string::npos) << "said: " << text << "\n" << err;
}

INSTANTIATE_TEST_SUITE_P(, HostCallOrder, ::testing::ValuesIn(kCallOrders),
                         [](const ::testing::TestParamInfo<CallOrder>& info) {
                             // The index keeps names unique when a scenario occurs twice: the
                             // first two rows become 0_documented_order and 1_documented_order. A
                             // row inserted in the middle therefore renames those after it.
                             std::string name = std::to_string(info.index) + "_" + info.param.scenario;
                             // Test names may hold only letters, digits and underscores, so the
                             // hyphens are replaced. The cast is needed because isalnum is
                             // undefined for negative char values.
                             for (char& ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                             return name;
                         });
