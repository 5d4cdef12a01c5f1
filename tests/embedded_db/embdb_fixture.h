#pragma once
// Small helpers for the embedded-database tests: a temporary database folder
// with the schema, connections on it, and one-value queries.

#include "db/attached_database.h"
#include "db/schema.h"

#include <QTemporaryDir>

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace embdb_test {

// A fresh folder holding the five schema files.
class SchemaFolder {
public:
    SchemaFolder() {
        if (!dir_.isValid()) throw std::runtime_error("cannot create a temporary folder");
        dorvel::embedded::createSchema(path());
    }
    std::filesystem::path path() const { return dir_.path().toStdString(); }

private:
    QTemporaryDir dir_;
};

struct Outcome {
    std::optional<std::string> value;  // first column of the first row; none for NULL or no row
    std::string error;                 // SQLite's message when the statement failed
    bool failed() const { return !error.empty(); }
};

// Runs one statement; reads the first column of its first row as text.
inline Outcome run(sqlite3* db, const std::string& sql) {
    Outcome outcome;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
        outcome.error = sqlite3_errmsg(db);
        return outcome;
    }
    const int rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW && sqlite3_column_type(stmt, 0) != SQLITE_NULL)
        outcome.value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE) outcome.error = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return outcome;
}

// The value of a statement that must succeed ("" for NULL).
inline std::string value(sqlite3* db, const std::string& sql) {
    const Outcome outcome = run(db, sql);
    if (outcome.failed()) throw std::runtime_error(sql + ": " + outcome.error);
    return outcome.value.value_or("");
}

inline std::int64_t number(sqlite3* db, const std::string& sql) { return std::stoll(value(db, sql)); }

inline void exec(sqlite3* db, const std::string& sql) {
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        throw std::runtime_error(sql + ": " + message);
    }
}

// All bytes of the folder's schema files and of their write-ahead logs
// (where committed rows wait while a connection is open), to see what
// reached the disk.
inline std::string folderBytes(const std::filesystem::path& dir) {
    std::string bytes;
    for (const auto& schema : dorvel::embedded::schemaNames()) {
        const auto file = dorvel::embedded::schemaFile(dir, schema);
        for (const std::filesystem::path& part : {file, std::filesystem::path(file.string() + "-wal")}) {
            std::FILE* f = std::fopen(part.c_str(), "rb");
            if (!f && part != file) continue;  // no log: every row is in the file
            if (!f) throw std::runtime_error("cannot read " + part.string());
            char buffer[65536];
            for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) bytes.append(buffer, n);
            std::fclose(f);
        }
    }
    return bytes;
}

}  // namespace embdb_test
