/*
 * Turns the words after r203 into one R203Options value, or throws std::invalid_argument with the
 * reason. parse reads the words once from left to right, so a repeated option keeps its last
 * value, then fills in a missing password and checks which options may stand together. Dates stay
 * text here, and their form is not checked at this stage.
 */
#include "r203_options.h"

#include "common/password_source.h"
#include "common/whole_number.h"

#include <cstdlib>
#include <stdexcept>

const char* R203Options::usage() {
    return "usage: relatorios r203 --db DIR --user U [--password-file FILE|- | --password P] --company N\n"
           "                       (--from dd/mm/yyyy --to dd/mm/yyyy | --manifest N)\n"
           "                       (--pdf FILE | --png DIR) [--language 1|2|3]\n";
}

R203Options R203Options::parse(const std::vector<std::string>& args) {
    R203Options o;
    bool haveCompany = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Moves the loop's own index on, so the value is not read again as an option. With "--db"
        // as the last word, i + 1 reaches args.size() and this throws; a still refers to the
        // option's word.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size()) throw std::invalid_argument(a + " needs a value");
            return args[++i];
        };
        if (a == "--db") o.database = value();
        else if (a == "--user") o.user = value();
        else if (a == "--password") o.password = value();
        else if (a == "--password-file") o.password = password_source::fromFile(value());
        else if (a == "--company") o.company = wholeNumber<int>(a, value()), haveCompany = true;
        else if (a == "--from") o.from = value();
        else if (a == "--to") o.to = value();
        else if (a == "--manifest") o.manifest = wholeNumber(a, value());
        else if (a == "--pdf") o.pdf = value();
        else if (a == "--png") o.pngDir = value();
        else if (a == "--language") o.language = wholeNumber<int>(a, value(), 1, 3);
        else throw std::invalid_argument("unknown option '" + a + "'");
    }
    if (o.password.empty()) o.password = password_source::fromEnvironment();
    if (o.database.empty() || o.user.empty()) throw std::invalid_argument("--db and --user are required");
    // 0 is also the default company, so the flag tells a missing option from a given one.
    if (!haveCompany) throw std::invalid_argument("--company is required");
    if (o.manifest && (o.from || o.to))
        throw std::invalid_argument("give either --manifest or --from and --to, not both");
    if (!o.manifest && !(o.from || o.to)) throw std::invalid_argument("give --manifest N or --from and --to");
    if (o.manifest && *o.manifest == 0) throw std::invalid_argument("--manifest must not be 0");
    // Equal emptiness means that both outputs were given or neither.
    if (o.pdf.empty() == o.pngDir.empty()) throw std::invalid_argument("give exactly one of --pdf FILE and --png DIR");
    return o;
}
