// erp-host against the server with every statement logged, with its
// duration and its parameters: the person's password and the module's role
// secret reach neither the server's log nor what the program prints.
#include "run_program.h"
#include "server_fixture.h"

#include <gtest/gtest.h>
#include <QProcessEnvironment>

#include <fstream>
#include <iterator>

using testsupport::PgServer;

namespace {

using ErpHostLog = testsupport::DemoSuite<300, 23>;

// What the file holds from byte offset on.
std::string tailFrom(const std::string& file, std::streamoff offset) {
    // Binary mode keeps the offset a plain byte count, so it matches the position tellg gave when
    // the log was measured.
    std::ifstream in(file, std::ios::binary);
    in.seekg(offset);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The order matters: switch logging on, note the log's length, run the program, switch logging
// off, then read what was added.
TEST_F(ErpHostLog, NeitherThePasswordNorTheRoleSecretIsLogged) {
    const PgServer& cluster = *PgServer::find();
    const std::string database = demo_->server().name();
    const std::string settings[] = {"log_statement = 'all'", "log_min_duration_statement = 0",
                                    "log_parameter_max_length = -1", "log_parameter_max_length_on_error = -1"};
    // ALTER DATABASE ... SET takes effect for sessions that start afterwards, so it has to come
    // before the program connects. The -1 values make the server log parameters at full length, so
    // a secret sent as a parameter would not be cut off.
    for (const std::string& setting : settings)
        cluster.exec("postgres", "ALTER DATABASE " + database + " SET " + setting);
    const auto reset = [&] {
        for (const char* name : {"log_statement", "log_min_duration_statement", "log_parameter_max_length",
                                 "log_parameter_max_length_on_error"})
            cluster.exec("postgres", "ALTER DATABASE " + database + " RESET " + name);
    };
    std::streamoff logStart = 0;
    {
        // Opened at its end, so tellg gives the current size and entries from earlier tests stay
        // out of the search.
        std::ifstream log(cluster.logFile(), std::ios::binary | std::ios::ate);
        ASSERT_TRUE(log) << cluster.logFile();
        logStart = log.tellg();
    }

    // The child process inherits these variables. They are removed right after the run so that
    // later tests in this process do not see them.
    qputenv("RELATORIOS_PASSWORD", QByteArray::fromStdString(demo_->password()));
    qputenv("RELATORIOS_ROLE_PASSWORD", QByteArray::fromStdString(demo_->rolePassword()));
    const auto result = testsupport::runProgram(
        ERP_HOST_PROGRAM,
        {"--db", QString::fromStdString(demo_->server().address()), "--user", "demo", "--company", "2", "--check"},
        120000);
    qunsetenv("RELATORIOS_PASSWORD");
    qunsetenv("RELATORIOS_ROLE_PASSWORD");
    // Called before the assertions on the result, so a failed run does not leave the database
    // logging everything.
    reset();

    const std::string said = (result.out + result.err).toStdString();
    ASSERT_EQ(result.exitCode, 0) << said;
    EXPECT_NE(said.find("0 handoff rows left"), std::string::npos) << said;
    const std::string log = tailFrom(cluster.logFile(), logStart);
    // The run's statements are there, with their durations and parameters.
    EXPECT_NE(log.find("papel_login"), std::string::npos) << "the role's switch is not in the log";
    // These finds show that the log really captured the run with its parameters. Without them, the
    // absence of the secrets below would prove nothing.
    EXPECT_NE(log.find("dorvel_session"), std::string::npos) << "the handoff is not in the log";
    EXPECT_NE(log.find("*BDE*USER NAME"), std::string::npos) << "the handoff's parameters are not in the log";
    EXPECT_NE(log.find("duration:"), std::string::npos);
    // Both secrets are looked for in the new part of the log and in the program's combined output
    // and error text.
    for (const std::string& secret : {demo_->password(), demo_->rolePassword()}) {
        EXPECT_EQ(log.find(secret), std::string::npos) << "a secret is in the server's log";
        EXPECT_EQ(said.find(secret), std::string::npos) << "a secret is in erp-host's output";
    }
}

}  // namespace
