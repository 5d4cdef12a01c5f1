#include "platform/db/column_name.h"

namespace platform::db {

std::string serverColumnName(std::string name, const std::set<std::string>& quoted) {
    if (quoted.count(name)) return name;
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return name;
}

}  // namespace platform::db
