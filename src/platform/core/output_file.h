#pragma once
#include <QString>
#include <cstddef>
#include <string_view>

namespace platform {

// A file the module writes (a PDF, a page image, a spreadsheet), put where
// its path says:
// - a plain file, or a name not yet taken, is written beside its target and
//   renamed over it only when it is complete, so a failure leaves the target
//   as it was;
// - a symbolic link is followed to its target, which is written as above (the
//   link stays a link);
// - a FIFO, a character device (a terminal, /dev/null) or a descriptor of the
//   process (/dev/stdout, /dev/fd/N) is written in place: it is never replaced,
//   and a device that refuses the bytes (/dev/full) is an error;
// - a folder, a socket or a block device is refused.
// Every write, the flush to disk and the close are checked; a failure throws
// std::runtime_error with the system's reason. Dropped without commit(), a
// side file is removed.
class OutputFile {
public:
    explicit OutputFile(QString targetPath);
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    void write(std::string_view bytes);
    // Bytes written so far (the position of the next write).
    std::size_t size() const { return written_ + buffered_; }
    // Whether the bytes go straight into the target (not through a side file).
    bool writesInPlace() const { return sidePath_.isEmpty(); }
    // Flushes, syncs and closes the file; a side file then takes the target's place.
    void commit();

private:
    void flushBuffer();
    [[noreturn]] void fail(const char* what, int error);
    void discard();

    QString target_;
    QString writePath_;  // the target, or the file its links lead to
    QString sidePath_;   // empty when written in place
    int fd_ = -1;
    bool failed_ = false;
    std::size_t written_ = 0;
    std::size_t buffered_ = 0;
    char buffer_[1 << 16];
};

}  // namespace platform
