#pragma once
// The schema of an embedded database. A database is a folder holding one
// SQLite file per schema, "<schema>.db"; a connection attaches each file under
// its schema name, so SQL names its tables "dorvel_ven.pedido" as on the server.

#include <filesystem>
#include <string>
#include <vector>

struct sqlite3;

namespace dorvel::embedded {

// dorvel, dorvel_ven, dorvel_pcp, dorvel_fis, dorvel_mat.
const std::vector<std::string>& schemaNames();

// "<dir>/<schema>.db".
std::filesystem::path schemaFile(const std::filesystem::path& dir, const std::string& schema);

// Creates the folder and its five files with every table and index, and seeds
// the error-message table. Safe to run on an existing database: what exists is
// kept, missing objects are added, the date triggers and the seeded messages
// refreshed and the files switched to write-ahead logging.
void createSchema(const std::filesystem::path& dir);

// Switches every schema file to write-ahead logging, a lasting property of
// the file: readers then read beside a writer instead of waiting for it (a
// report never fails with "database is locked" while the ERP writes). A
// transaction that writes several schema files stays atomic in each file;
// a reader may see it reach one file before another. Needs no transaction
// open on the connection.
void useWriteAheadLog(sqlite3* db);

// The steps of createSchema on a connection that has the five schemas
// attached; the demo generator creates the indexes after loading the data.
void createTables(sqlite3* db);
void createIndexes(sqlite3* db);
// Dates stored alike, so that comparing them as texts compares their values:
// "YYYY-MM-DD" at midnight, "YYYY-MM-DD HH:MM:SS" otherwise. Rewrites the
// rows that hold another form and adds the triggers that keep the rule on
// every later write; createIndexes() runs it.
void normaliseDates(sqlite3* db);
void seedErrorMessages(sqlite3* db);

}  // namespace dorvel::embedded
