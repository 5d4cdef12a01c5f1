/*
 * Turns the arguments and a few environment variables into a HostOptions. hostOptions() is the one
 * list behind both the parser and the help text, so an option added there is accepted and
 * explained at once, but has an effect only when HostOptions::parse also reads it. Refusals leave
 * as std::invalid_argument, which runErpHost prints above usage().
 */
#include "host_options.h"

#include "common/command_line.h"

#include "platform/core/secret_file.h"

#include <cstdlib>
#include <stdexcept>

namespace {
// Written by hand, unlike the help's option lines, so a new option has to be added here too.
const QString kSynopsis = QStringLiteral(
    "erp-host --db DIR --user USER [--password-file FILE|- | --password PASSWORD] [--language 1|2|3] [--company N] "
    "[--check] [--module PATH]");

QList<QCommandLineOption> hostOptions() {
    using command_line::valued;
    QList<QCommandLineOption> options = command_line::loginOptions();
    options += {valued(QStringLiteral("language"), QStringLiteral("1|2|3"),
                       QStringLiteral("the language handed to the module (default 1)")),
                valued(QStringLiteral("company"), QStringLiteral("N"), QStringLiteral("the current company")),
                command_line::flag(QStringLiteral("check"),
                                   QStringLiteral("loads the module, DBSync and LibExit without windows")),
                valued(QStringLiteral("module"), QStringLiteral("PATH"),
                       QStringLiteral("the report module (default: the one installed beside the program)")),
                command_line::helpOption()};
    return options;
}
}  // namespace

std::string HostOptions::help() { return command_line::help(kSynopsis, hostOptions()) + command_line::kPasswordNote; }

std::string HostOptions::usage() { return command_line::usage(kSynopsis, QStringLiteral("erp-host --help")); }

HostOptions HostOptions::parse(const std::vector<std::string>& args) {
    QStringList arguments;
    for (const std::string& arg : args) arguments << QString::fromStdString(arg);
    QCommandLineParser parser;
    parser.addOptions(hostOptions());
    command_line::parse(parser, arguments);
    HostOptions o;
    o.helpAsked = parser.isSet(QStringLiteral("help"));
    // Returning here lets --help work without --db and --user, and before any password source is
    // read.
    if (o.helpAsked) return o;
    o.database = command_line::text(parser, QStringLiteral("db"));
    o.user = command_line::text(parser, QStringLiteral("user"));
    o.password = command_line::password(parser);
    o.language = command_line::wholeNumber<int>(parser, QStringLiteral("language"), 1, 3).value_or(1);
    // Without the option this stays empty, which makes ErpSession take the first company the user
    // may see.
    o.company = command_line::wholeNumber<int>(parser, QStringLiteral("company"));
    o.module = command_line::text(parser, QStringLiteral("module"));
    o.check = parser.isSet(QStringLiteral("check"));
    // An empty variable counts as not set and keeps the default role name.
    if (const char* name = std::getenv("RELATORIOS_ROLE_NAME"); name && *name) o.roleName = name;
    // A password given directly wins: the file variable is then not looked at.
    if (const char* p = std::getenv("RELATORIOS_ROLE_PASSWORD")) {
        o.rolePassword = p;
    } else if (const char* file = std::getenv("RELATORIOS_ROLE_PASSWORD_FILE")) {
        // Checked as the module checks it: a file others may read is refused.
        try {
            o.rolePassword = platform::readSecretFile(file, "role password file");
        } catch (const std::runtime_error& e) {
            // Changed to the one type runErpHost catches around parsing, so that a refused file
            // ends in status 2 with the usage text.
            throw std::invalid_argument(e.what());
        }
    }
    // An option left out reads as empty text, so a missing --db and an empty "--db=" are refused
    // alike.
    if (o.database.empty()) throw std::invalid_argument("--db is required");
    if (o.user.empty()) throw std::invalid_argument("--user is required");
    return o;
}
