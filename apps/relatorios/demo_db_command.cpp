#include "demo_db_command.h"

#include "common/password_source.h"
#include "common/whole_number.h"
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
        dorvel::embedded::writeSecretFile(staged_, secret);
    }
    ~StagedSecretFile() {
        std::error_code ignored;
        if (!placed_) std::filesystem::remove(staged_, ignored);
    }
    StagedSecretFile(const StagedSecretFile&) = delete;
    StagedSecretFile& operator=(const StagedSecretFile&) = delete;

    void place() {
        std::error_code error;
        std::filesystem::rename(staged_, target_, error);
        if (error) {
            placed_ = true;  // kept where the message says it is
            throw std::runtime_error("the demo was loaded, but its role password could not be put in " +
                                     target_.string() + " (" + error.message() + "); it is in " + staged_.string());
        }
        placed_ = true;
    }

private:
    std::filesystem::path target_, staged_;
    bool placed_ = false;
};

std::uintmax_t folderSize(const std::filesystem::path& dir) {
    std::uintmax_t total = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) total += entry.file_size();
    return total;
}
}  // namespace

int runDemoDbCommand(const std::vector<std::string>& args) {
    std::string dir;
    std::string roleSecret = "role.secret";
    dorvel::embedded::DemoOptions options;
    try {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string& a = args[i];
            auto value = [&]() -> const std::string& {
                if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
                return args[++i];
            };
            if (a == "--lots") options.lots = wholeNumber<std::int64_t>(a, value(), 1);
            else if (a == "--seed") options.seed = std::uint64_t(wholeNumber<std::int64_t>(a, value(), 0));
            else if (a == "--password") options.password = value();
            else if (a == "--password-file") options.password = password_source::fromFile(value());
            else if (a == "--replace") options.replaceExisting = true;
            else if (a == "--role-secret") roleSecret = value();
            else if (!a.empty() && a[0] == '-') throw std::invalid_argument("unknown option '" + a + "'");
            else if (dir.empty()) dir = a;
            else throw std::invalid_argument("only one folder may be given");
        }
        if (dir.empty()) throw std::invalid_argument("the database folder or server is missing");
        if (options.lots < 1) throw std::invalid_argument("--lots must be at least 1");
    } catch (const std::invalid_argument& e) {
        std::cerr << "relatorios demo-db: " << e.what() << "\n"
                  << "usage: relatorios demo-db DIR [--lots N] [--seed S] [--password-file FILE|- | --password P] "
                     "[--replace]\n"
                  << "       relatorios demo-db postgresql://OWNER@/DB [--lots N] [--seed S] "
                     "[--password-file FILE|- | --password P] [--replace] [--role-secret FILE]\n";
        return 2;
    }

    const auto started = std::chrono::steady_clock::now();
    std::string lastStatus;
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
            StagedSecretFile secret(roleSecret, options.rolePassword);
            load = dorvel::server::loadDemoServer(dir, options, progress, [&] { secret.place(); });
        } catch (const std::exception& e) {
            std::cerr << "relatorios demo-db: " << platform::db::withoutAddressSecrets(e.what(), dir) << "\n";
            return 1;
        }
        for (const std::string& warning : load.warnings)
            std::cerr << "relatorios demo-db: warning: " << platform::db::withoutAddressSecrets(warning, dir) << "\n";
        std::printf("demo database loaded into the server: %lld lots, %.1f s\n", static_cast<long long>(options.lots),
                    elapsed());
        std::string kept;
        for (const char* user : {"demo", "gerente"})
            if (std::find(load.madeRoles.begin(), load.madeRoles.end(), user) == load.madeRoles.end())
                kept += std::string(kept.empty() ? "" : ", ") + user;
        std::printf("users: demo, gerente, password: %s%s; role password in %s (RELATORIOS_ROLE_PASSWORD_FILE)\n",
                    options.password == "demo" ? "demo" : "(as given)",
                    kept.empty() ? "" : (" (" + kept + " made by an earlier load: password as it was)").c_str(),
                    roleSecret.c_str());
        return 0;
    }
    dorvel::embedded::buildDemoDatabase(dir, options, progress);
    const double seconds = elapsed();
    std::printf("demo database written to %s: %lld lots, %.1f s, %.1f MB\n", dir.c_str(),
                static_cast<long long>(options.lots), seconds, double(folderSize(dir)) / 1e6);
    std::printf("user: demo, password: %s\n", options.password == "demo" ? "demo" : "(as given)");
    return 0;
}
