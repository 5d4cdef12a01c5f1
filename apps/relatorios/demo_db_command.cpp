/*
 * Builds a demo database from a command line, either in a folder or on a PostgreSQL server, chosen
 * by the form of the address. runDemoDbCommand gathers the choices in one DemoOptions, and both
 * ways report through the same progress and elapsed lambdas. The server way also generates a role
 * password, which StagedSecretFile holds in a file beside its final place until the load calls
 * back. Refused arguments give 2 and a failed server load 1, while errors of the folder build go
 * on to the caller.
 */
#include "demo_db_command.h"

#include "common/command_line.h"
#include "db/demo/demo_data.h"
#include "db/demo/server_loader.h"
#include "platform/db/address_secrets.h"
#include "platform/db/postgres/pg_driver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>

namespace {
// The role password of a server load: written beside its place before the
// load starts (a folder without rights or a full disk stop it there) and
// put in place only once the load has committed; a file of an earlier load
// stays as it is when this one fails or is refused.
class StagedSecretFile {
public:
    StagedSecretFile(std::filesystem::path target, const std::string& secret)
            : target_(std::move(target)), staged_(target_.string() + ".new") {
        // With the target role.secret this writes role.secret.new. If it throws, the object was
        // never complete, so its destructor does not run and the load after it is not reached.
        dorvel::embedded::writeSecretFile(staged_, secret);
    }
    // Removes the staged file when place() was not reached, for instance because the load threw.
    // The error code overload is used because an exception from here during unwinding would end
    // the program.
    ~StagedSecretFile() {
        std::error_code ignored;
        if (!placed_) std::filesystem::remove(staged_, ignored);
    }
    StagedSecretFile(const StagedSecretFile&) = delete;
    StagedSecretFile& operator=(const StagedSecretFile&) = delete;

    void place() {
        std::error_code error;
        // Both names are in the same folder, so the rename replaces an earlier file in one step,
        // and a reader finds either the old password or the new one.
        std::filesystem::rename(staged_, target_, error);
        if (error) {
            placed_ = true;  // kept where the message says it is
            throw std::runtime_error("the demo was loaded, but its role password could not be put in " +
                                     target_.string() + " (" + error.message() + "); it is in " + staged_.string());
        }
        placed_ = true;
    }

private:
    // The order matters: members are initialised as declared, and staged_ is built from target_
    // after the parameter has been moved from.
    std::filesystem::path target_, staged_;
    bool placed_ = false;
};

// Counts only the files directly in the folder; those in subfolders are not added.
std::uintmax_t folderSize(const std::filesystem::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) total += entry.file_size();
    return total;
}

QList<QCommandLineOption> demoOptions() {
    using command_line::valued;
    QList<QCommandLineOption> options{
        valued(QStringLiteral("lots"), QStringLiteral("N"), QStringLiteral("how many lots (default 20000)")),
        valued(QStringLiteral("seed"), QStringLiteral("S"),
               QStringLiteral("the random seed; the same gives the same data")),
    };
    options += command_line::passwordOptions();
    options += {command_line::flag(QStringLiteral("replace"), QStringLiteral("replaces a demo database already there")),
                valued(QStringLiteral("role-secret"), QStringLiteral("FILE"),
                       QStringLiteral("a server load: where the module's role password goes (default role.secret)")),
                command_line::helpOption()};
    return options;
}

const QString kDemoSynopsis = QStringLiteral(
    "relatorios demo-db DIR [--lots N] [--seed S] [--password-file FILE|- | --password P] [--replace]\n"
    "       relatorios demo-db postgresql://OWNER@/DB [--lots N] [--seed S] [--password-file FILE|- | --password P] "
    "[--replace] [--role-secret FILE]");
}  // namespace

int runDemoDbCommand(const QStringList& args) {
    std::string dir;
    std::string roleSecret = "role.secret";
    dorvel::embedded::DemoOptions options;
    try {
        QCommandLineParser parser;
        parser.addOptions(demoOptions());
        // One positional argument is allowed, the folder or server; a second is refused by name.
        command_line::parse(parser, args, 1);
        // Answered before the positional argument is required, so --help works alone.
        if (parser.isSet(QStringLiteral("help"))) {
            std::cout << command_line::help(kDemoSynopsis, demoOptions())
                      << "The users' password is demo unless given.\n";
            return 0;
        }
        // At least 1 lot; without the option the default already in DemoOptions stays.
        options.lots =
            command_line::wholeNumber<std::int64_t>(parser, QStringLiteral("lots"), 1).value_or(options.lots);
        // The lower bound of 0 keeps a negative number from turning into a huge seed in the
        // unsigned cast.
        if (const auto seed = command_line::wholeNumber<std::int64_t>(parser, QStringLiteral("seed"), 0))
            options.seed = std::uint64_t(*seed);
        // Asked only when an option is present, so that DemoOptions keeps its own default
        // otherwise. The false leaves RELATORIOS_PASSWORD out: a login password in the environment
        // does not become the demo users' password.
        if (parser.isSet(QStringLiteral("password")) || parser.isSet(QStringLiteral("password-file")))
            options.password = command_line::password(parser, false);
        options.replaceExisting = parser.isSet(QStringLiteral("replace"));
        roleSecret = command_line::optionalText(parser, QStringLiteral("role-secret")).value_or(roleSecret);
        if (parser.positionalArguments().isEmpty())
            throw std::invalid_argument("the database folder or server is missing");
        dir = parser.positionalArguments().first().toStdString();
    } catch (const std::invalid_argument& e) {
        std::cerr << "relatorios demo-db: " << e.what() << "\n"
                  << command_line::usage(kDemoSynopsis, QStringLiteral("relatorios demo-db --help"));
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    std::string lastStatus;
    // Prints only when the status text changes, however often it is called. A fraction of 0.5
    // shows as "[ 50%]".
    const auto progress = [&](const std::string& status, double fraction) {
        if (status != lastStatus) {
            std::fprintf(stderr, "[%3.0f%%] %s\n", fraction * 100.0, status.c_str());
            lastStatus = status;
        }
    };
    const auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };
    if (platform::db::postgres::PgDriver::isServerAddress(dir)) {
        options.rolePassword = dorvel::embedded::generatedRolePassword();
        dorvel::server::ServerLoad load;
        try {
            // Made before the load, so a place that cannot be written stops the command with the
            // server untouched. It lives inside the try block, so an unplaced file is already
            // removed when the handler prints its message.
            StagedSecretFile secret(roleSecret, options.rolePassword);
            load = dorvel::server::loadDemoServer(dir, options, progress, [&] { secret.place(); });
        } catch (const std::exception& e) {
            // Takes the address as well, since a server address can itself contain a password that
            // an error text might repeat.
            std::cerr << "relatorios demo-db: " << platform::db::withoutAddressSecrets(e.what(), dir) << "\n";
            return 1;
        }
        for (const std::string& warning : load.warnings)
            std::cerr << "relatorios demo-db: warning: " << platform::db::withoutAddressSecrets(warning, dir) << "\n";
        std::printf("demo database loaded into the server: %lld lots, %.1f s\n", static_cast<long long>(options.lots),
                    elapsed());
        // Collects the users this load did not create, whose passwords were left alone. If
        // madeRoles holds only demo, kept becomes "gerente" and the line below says that its
        // password is as it was.
        std::string kept;
        for (const char* user : {"demo", "gerente"})
            if (std::find(load.madeRoles.begin(), load.madeRoles.end(), user) == load.madeRoles.end())
                kept += std::string(kept.empty() ? "" : ", ") + user;
        // Only the well-known default is printed; another password appears as "(as given)". The
        // joined text is a temporary that lives until the end of this statement, so its c_str() is
        // valid during the call.
        std::printf("users: demo, gerente, password: %s%s; role password in %s (RELATORIOS_ROLE_PASSWORD_FILE)\n",
                    options.password == "demo" ? "demo" : "(as given)",
                    kept.empty() ? "" : (" (" + kept + " made by an earlier load: password as it was)").c_str(),
                    roleSecret.c_str());
        return 0;
    }
    // Outside the try blocks: an exception from the build leaves this function.
    dorvel::embedded::buildDemoDatabase(dir, options, progress);
    // Taken before folderSize runs, so the reported time covers the build and not the scan. Sizes
    // are in millions of bytes: 2500000 shows as 2.5 MB.
    const double seconds = elapsed();
    std::printf("demo database written to %s: %lld lots, %.1f s, %.1f MB\n", dir.c_str(),
                static_cast<long long>(options.lots), seconds, double(folderSize(dir)) / 1e6);
    std::printf("user: demo, password: %s\n", options.password == "demo" ? "demo" : "(as given)");
    return 0;
}
