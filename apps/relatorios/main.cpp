// relatorios: command-line front end to the report module's code.
#include "common/password_source.h"
#include "db/erp_database.h"
#include "demo_db_command.h"
#include "r203_command.h"
#include "webservices/ws_report.h"

#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {
const char* kUsage =
    "usage: relatorios demo-db DIR [--lots N] [--seed S] [--password-file FILE|- | --password P] [--replace]\n"
    "       relatorios r203 --db DIR --user U [--password-file FILE|- | --password P] --company N\n"
    "                       (--from dd/mm/yyyy --to dd/mm/yyyy | --manifest N)\n"
    "                       (--pdf FILE | --png DIR) [--language 1|2|3]\n"
    "       relatorios ws [INTERFACE [OPERATION]]\n"
    "       relatorios --version\n"
    "       A password is read from FILE, from standard input (-), from RELATORIOS_PASSWORD,\n"
    "       or (readable by every local user) from --password.\n";
}

int main(int argc, char** argv) {
    password_source::keepSecretsOutOfCoreDumps();
    const std::vector<std::string> args(argv + 1, argv + argc);
    password_source::blankPasswordArguments(argc, argv);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << kUsage;
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "relatorios " RELATORIOS_VERSION "\n";
        return 0;
    }
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    dorvel::registerDatabaseEngines();
    try {
        if (args[0] == "demo-db") return runDemoDbCommand(rest);
        if (args[0] == "r203") return runR203Command(argc, argv, rest);
        if (args[0] == "ws") return webservices::wsCommand(rest, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "relatorios " << args[0] << ": " << e.what() << "\n";
        return 1;
    }
    std::cerr << "relatorios: unknown command '" << args[0] << "'\n" << kUsage;
    return 2;
}
