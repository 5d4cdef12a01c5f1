/*
 * Filters the table catalogue into lists of qualified names in the order of tables():
 * session-private tables in one, stored tables of both engines in the other, where a table follows
 * any listed table it refers to.
 */
#include "db/catalogue/catalogue.h"

#include <algorithm>

namespace dorvel::catalogue {

std::string Table::qualifiedName() const { return std::string(schema) + "." + std::string(name); }

std::vector<std::string> sessionTableNames() {
    std::vector<std::string> names;
    for (const Table& table : tables())
        if (table.kind == Kind::SessionPrivate) names.push_back(table.qualifiedName());
    return names;
}

std::vector<std::string> sharedTableNames() {
    std::vector<std::string> names;
    for (const Table& table : tables())
        if (table.kind == Kind::Stored && table.engines == Engines::Both) names.push_back(table.qualifiedName());
    return names;
}

}  // namespace dorvel::catalogue
