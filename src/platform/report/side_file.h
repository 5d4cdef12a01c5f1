#pragma once
#include <QString>
#include <cstddef>
#include <string_view>

namespace platform::report {

// A file written beside its target and put in the target's place only when it
// is complete. Every write, the flush to disk and the close are checked; a
// failure (a full disk, a quota, a removed folder) throws std::runtime_error
// with the system's reason and leaves the target as it was. Dropped without
// commit(), the side file is removed.
class SideFile {
public:
    explicit SideFile(QString targetPath);
    ~SideFile();
    SideFile(const SideFile&) = delete;
    SideFile& operator=(const SideFile&) = delete;

    void write(std::string_view bytes);
    // Bytes written so far (the position of the next write).
    std::size_t size() const { return m_written + m_buffered; }
    // Flushes, syncs and closes the side file, then renames it over the target.
    void commit();

private:
    void flushBuffer();
    [[noreturn]] void fail(const char* what, int error);
    void discard();

    QString m_target;
    QString m_sidePath;
    int m_fd = -1;
    bool m_failed = false;
    std::size_t m_written = 0;
    std::size_t m_buffered = 0;
    char m_buffer[1 << 16];
};

}  // namespace platform::report
