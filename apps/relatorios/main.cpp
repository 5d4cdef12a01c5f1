// relatorios: command-line front end to the report module's code.
#include "common/password_source.h"
#include "db/erp_database.h"
#include "demo_db_command.h"
#include "report_command.h"
#include "report_commands.h"
#include "webservices/ws_report.h"

#include <QStringList>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

namespace {
// The commands, the reports' from their descriptions.
std::string usage() {
    std::string text =
        "usage: relatorios COMMAND [OPTION ...]   (relatorios COMMAND --help: the command's options)\n"
        "commands:\n"
        "  demo-db DIR        builds a deterministic demo database (a folder or a PostgreSQL database)\n";
    for (const auto& report : reportCommands()) {
        std::string name = report.name;
        // Pads the name to 17 characters so that the titles line up with the fixed entries: "r203"
        // gets 13 spaces. The max keeps a longer name whole, since resize would otherwise cut it.
        name.resize(std::max<std::size_t>(name.size(), 17), ' ');
        text += "  " + name + "  " + report.title.toStdString() + ": the report to a PDF file or PNG pages\n";
    }
    text +=
        "  ws [INTERFACE [OPERATION]]\n"
        "                     the web-service interfaces, an interface's operations, a sample request\n"
        "  --version          the module's version\n";
    return text;
}

const reports::ReportDescription* reportNamed(const std::string& name) {
    // The pointer is used after this loop has ended, so reportCommands() must give a list that
    // lasts, not a temporary one. No match gives null, and main then goes on to the next command.
    for (const auto& report : reportCommands())
        if (report.name == name) return &report;
    return nullptr;
}
}  // namespace

int main(int argc, char** argv) {
    password_source::keepSecretsOutOfCoreDumps();
    // The words are copied before blankPasswordArguments gets argv, so the commands parse these
    // copies whatever argv holds afterwards.
    const std::vector<std::string> args(argv + 1, argv + argc);
    password_source::blankPasswordArguments(argc, argv);
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        std::cout << usage();
        return args.empty() ? 2 : 0;
    }
    if (args[0] == "--version") {
        std::cout << "relatorios " RELATORIOS_VERSION "\n";
        return 0;
    }
    // args has at least one element here, because the empty case returned above; begin() + 1 is
    // therefore valid.
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    QStringList restList;
    for (const std::string& arg : rest) restList << QString::fromStdString(arg);
    dorvel::registerDatabaseEngines();
    try {
        if (args[0] == "demo-db") return runDemoDbCommand(restList);
        // demo-db is tested before the reports and ws after them, so a report named ws would hide
        // the web-service command.
        if (const auto* report = reportNamed(args[0])) return runReportCommand(*report, argc, argv, restList);
        if (args[0] == "ws") return webservices::wsCommand(rest, std::cout, std::cerr);
    } catch (const std::exception& e) {
        std::cerr << "relatorios " << args[0] << ": " << e.what() << "\n";
        return 1;
    }
    std::cerr << "relatorios: unknown command '" << args[0] << "'\n" << usage();
    return 2;
}
