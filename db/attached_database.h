#pragma once
// A connection on a database folder: an in-memory main database with each
// schema file attached under its schema name, closed when the object goes.

#include <filesystem>

struct sqlite3;

namespace dorvel::embedded {

class AttachedDatabase {
public:
    enum class Mode {
        OpenExisting,  // every schema file must exist
        Create,        // missing folder and files are created
    };

    explicit AttachedDatabase(const std::filesystem::path& dir, Mode mode = Mode::OpenExisting);
    ~AttachedDatabase();
    AttachedDatabase(const AttachedDatabase&) = delete;
    AttachedDatabase& operator=(const AttachedDatabase&) = delete;

    sqlite3* handle() const { return db_; }
    const std::filesystem::path& folder() const { return dir_; }

private:
    std::filesystem::path dir_;
    sqlite3* db_ = nullptr;
};

}  // namespace dorvel::embedded
