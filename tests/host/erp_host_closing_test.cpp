// erp-host used and closed as a person does (erp_host_user): the module is
// loaded, used, released and unloaded, and the program exits with 0 after
// its application object is gone.
#include "run_program.h"
#include "test_database.h"

#include <gtest/gtest.h>
#include <QProcessEnvironment>

TEST(ErpHost, ClosingItsWindowEndsTheProgramCleanly) {
    testsupport::TestDatabase db(testsupport::Engine::Embedded);
    qputenv("RELATORIOS_PASSWORD", testsupport::TestDatabase::kPassword);
    const auto result = testsupport::runProgram(
        ERP_HOST_USER, {"--db", QString::fromStdString(db.folder().string()), "--user", "teste"}, 120000);
    qunsetenv("RELATORIOS_PASSWORD");
    const std::string out = result.out.toStdString(), err = result.err.toStdString();
    EXPECT_EQ(result.exitCode, 0) << "(-1: crashed or hung)\nstandard output:\n" << out << "\nstandard error:\n" << err;
    EXPECT_NE(out.find("user: typed in the R203 window"), std::string::npos) << out << err;
    EXPECT_NE(out.find("user: R203 opened modally and closed"), std::string::npos) << out << err;
    EXPECT_NE(out.find("user: chose Sair"), std::string::npos) << out << err;
    EXPECT_NE(out.find("erp-host ended with 0"), std::string::npos) << out << err;
}
