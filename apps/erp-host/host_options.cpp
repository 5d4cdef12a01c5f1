#include "host_options.h"

#include "common/whole_number.h"

#include <cstdlib>
#include <stdexcept>


const char* HostOptions::usage() {
    return "usage: erp-host --db DIR --user USER --password PASSWORD [--language 1|2|3] [--company N]\n"
           "                [--check] [--module PATH]\n";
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
        else if (a == "--language") o.language = int(wholeNumber(a, value()));
        else if (a == "--company") o.company = int(wholeNumber(a, value()));
        else if (a == "--module") o.module = value();
        else if (a == "--check") o.check = true;
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (o.password.empty())
        if (const char* p = std::getenv("RELATORIOS_PASSWORD")) o.password = p;
    if (o.database.empty()) throw std::invalid_argument("--db is required");
    if (o.user.empty()) throw std::invalid_argument("--user is required");
    return o;
}
