#include "host_options.h"

#include "common/password_source.h"
#include "common/whole_number.h"

#include "platform/core/secret_file.h"

#include <cstdlib>
#include <stdexcept>

const char* HostOptions::usage() {
    return "usage: erp-host --db DIR --user USER [--password-file FILE|- | --password PASSWORD]\n"
           "                [--language 1|2|3] [--company N] [--check] [--module PATH]\n"
           "       The password is read from FILE, from standard input (-), from RELATORIOS_PASSWORD,\n"
           "       or (readable by every local user) from --password.\n";
}

HostOptions HostOptions::parse(const std::vector<std::string>& args) {
    HostOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--db") o.database = value();
        else if (a == "--user") o.user = value();
        else if (a == "--password") o.password = value();
        else if (a == "--password-file") o.password = password_source::fromFile(value());
        else if (a == "--language") o.language = wholeNumber<int>(a, value(), 1, 3);
        else if (a == "--company") o.company = wholeNumber<int>(a, value());
        else if (a == "--module") o.module = value();
        else if (a == "--check") o.check = true;
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (o.password.empty()) o.password = password_source::fromEnvironment();
    if (const char* name = std::getenv("RELATORIOS_ROLE_NAME"); name && *name) o.roleName = name;
    if (const char* p = std::getenv("RELATORIOS_ROLE_PASSWORD")) {
        o.rolePassword = p;
    } else if (const char* file = std::getenv("RELATORIOS_ROLE_PASSWORD_FILE")) {
        // Checked as the module checks it: a file others may read is refused.
        try {
            o.rolePassword = platform::readSecretFile(file, "role password file");
        } catch (const std::runtime_error& e) {
            throw std::invalid_argument(e.what());
        }
    }
    if (o.database.empty()) throw std::invalid_argument("--db is required");
    if (o.user.empty()) throw std::invalid_argument("--user is required");
    return o;
}
