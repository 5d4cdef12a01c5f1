/*
 * Keeps parameters as whole entries in their given order and splits off a name only when one is
 * looked up. Both lookup and replacement stop at the first match, so of two entries with the same
 * name the first one counts.
 */
#include "platform/db/parameter_list.h"

#include "platform/db/sql_parameters.h"

namespace platform::db {

ParameterList ParameterList::fromText(std::string_view text) {
    ParameterList list;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) list.entries_.emplace_back(text.substr(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n') ++end;
        start = end + 1;
    }
    return list;
}

std::string ParameterList::text() const {
    std::string out;
    for (const auto& entry : entries_) out += entry + "\r\n";
    return out;
}

std::optional<std::string> ParameterList::value(std::string_view name) const {
    for (const auto& entry : entries_) {
        const auto eq = entry.find('=');
        const std::string_view entryName = std::string_view(entry).substr(0, eq);
        // An entry without "=" is present with an empty value; nullopt is kept for a name that is
        // not there.
        if (sameName(entryName, name)) return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
    }
    return std::nullopt;
}

void ParameterList::set(std::string_view name, std::string_view value) {
    const std::string entry = std::string(name) + "=" + std::string(value);
    // Replacing in place keeps the entry's position; a new name goes to the end.
    for (auto& existing : entries_) {
        if (sameName(std::string_view(existing).substr(0, existing.find('=')), name)) {
            existing = entry;
            return;
        }
    }
    entries_.push_back(entry);
}

}  // namespace platform::db
