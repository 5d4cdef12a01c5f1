#pragma once
#include "platform/db/value.h"

#include <libpq-fe.h>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace platform::db::postgres {

// Rows of a statement kept to be read later, in the order they came: the
// first kMemoryBytes of their text in memory, the rest in an unnamed
// temporary file (removed as it is created, readable by its owner only), so
// keeping a long result costs no memory. All rows are added before the
// first is read. Throws DatabaseError when the file cannot be written or
// read.
class KeptRows {
public:
    static constexpr std::size_t kMemoryBytes = 256 * 1024;

    // types: the columns' type OIDs, as PQftype gives them.
    explicit KeptRows(std::vector<Oid> types) : types_(std::move(types)) {}
    // Adds the first row of a result.
    void add(const PGresult* result);
    // Reads the next row into row; false after the last.
    bool next(std::vector<Value>& row);

private:
    void write(const void* bytes, std::size_t size);
    // Reads size bytes; false at the end of the rows.
    bool read(void* bytes, std::size_t size);

    std::vector<Oid> types_;
    std::string memory_;
    std::size_t memoryRead_ = 0;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_{nullptr, std::fclose};
    bool fileRewound_ = false;
    std::string field_;
};

}  // namespace platform::db::postgres
