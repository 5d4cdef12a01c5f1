#pragma once
// Writes the business data of the demo database on a connection that has the
// five schemas attached and their tables created.

#include <sqlite3.h>

#include <cstdint>
#include <functional>

namespace dorvel::embedded::demo {

// progress receives the fraction of lots written so far.
void writeDemoData(sqlite3* db, std::int64_t lots, std::uint64_t seed, const std::function<void(double)>& progress);

}  // namespace dorvel::embedded::demo
