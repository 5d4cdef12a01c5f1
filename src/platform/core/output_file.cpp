/*
 * Writes a file so that an existing target keeps its content until the new one is complete. The
 * constructor resolves the target and opens a side file beside it, or the target itself for a
 * pipe, a character device or a descriptor's name. write() gathers bytes in a buffer; commit()
 * flushes, syncs, closes and renames the side file into place. Without a commit the destructor
 * removes the side file, but bytes already sent in place cannot be taken back. After a failure or
 * a commit, further writes and commits throw.
 */
#include "platform/core/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace platform {

namespace {

// Where the bytes of a target go, and whether through a side file.
struct Destination {
    // The name left once symbolic links are followed, not always the one the caller gave.
    std::string path;
    bool inPlace = false;
};

[[noreturn]] void refuse(const QString& target, const std::string& reason) {
    throw std::runtime_error("Não foi possível gravar o arquivo \"" + target.toStdString() + "\": " + reason + ".");
}

// A name for one of the process's open descriptors: opening it reopens what
// the descriptor refers to (a pipe, a terminal, the file a shell redirected
// to), so the bytes go there.
bool namesDescriptor(const std::string& path) { return path.rfind("/proc/", 0) == 0 || path.rfind("/dev/fd/", 0) == 0; }

// "a.xls" gives ".", "/a.xls" gives "/" and "/tmp/a.xls" gives "/tmp".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links by hand, because a rename onto a link would replace the link and leave
// the file it points to unchanged. The bounded loop ends a circle of links with ELOOP.
Destination resolve(const QString& target) {
    std::string path = QFile::encodeName(target).toStdString();
    if (path.empty()) refuse(target, "o nome do arquivo está vazio");
    for (int links = 0; links <= 40; ++links) {
        struct stat info {};
        // Tested before lstat: these entries can be links whose text, such as "pipe:[123]", is no
        // path to follow. stat looks through them at what is open.
        if (namesDescriptor(path)) {
            if (::stat(path.c_str(), &info) != 0) refuse(target, std::strerror(errno));
            if (S_ISDIR(info.st_mode)) refuse(target, "o caminho é uma pasta");
            return {path, true};
        }
        if (::lstat(path.c_str(), &info) != 0) {
            // A link to a missing file ends here too, so the file is created where the link
            // points. A missing folder also gives ENOENT and fails later, when the side file is
            // created.
            if (errno == ENOENT) return {path, false};  // a new file
            refuse(target, std::strerror(errno));
        }
        if (S_ISLNK(info.st_mode)) {
            char link[PATH_MAX];
            const ssize_t length = ::readlink(path.c_str(), link, sizeof link - 1);
            if (length < 0) refuse(target, std::strerror(errno));
            // readlink writes no terminating zero, so the length marks the end.
            const std::string next(link, std::size_t(length));
            // A relative link counts from its own folder: "/data/out.xls" pointing to "real.xls"
            // becomes "/data/real.xls".
            path = next.front() == '/' ? next : folderOf(path) + "/" + next;
            continue;
        }
        if (S_ISREG(info.st_mode)) return {path, false};
        if (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode)) return {path, true};
        if (S_ISDIR(info.st_mode)) refuse(target, "o caminho é uma pasta");
        refuse(target, S_ISBLK(info.st_mode) ? "o caminho é um dispositivo de blocos, não um arquivo"
                                             : "o caminho é um soquete, não um arquivo");
    }
    refuse(target, std::strerror(ELOOP));
}

// A free name beside `path`: ".name.<pid>-<n>.part", created exclusively.
int createSide(const QString& path, QString& sidePath) {
    const QFileInfo info(path);
    // Shared by all output files of the process; with the process id it keeps their side names
    // apart.
    static int counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        sidePath = info.absolutePath() + QLatin1String("/.") + info.fileName() +
                   QStringLiteral(".%1-%2.part").arg(::getpid()).arg(++counter);
        // The side file lies in the target's folder because rename cannot cross file systems.
        // O_EXCL refuses a name that exists, so no other file is overwritten.
        const int fd = ::open(QFile::encodeName(sidePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a taken name is worth another attempt; any other error goes back to the caller
        // through errno.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

OutputFile::OutputFile(QString targetPath) : target_(std::move(targetPath)) {
    const Destination destination = resolve(target_);
    writePath_ = QFile::decodeName(destination.path.c_str());
    if (destination.inPlace) {
        // A FIFO waits here for its reader, as a shell's redirection does.
        // O_TRUNC empties a plain file reached through a descriptor and
        // means nothing to a pipe or a device.
        do fd_ = ::open(destination.path.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
        while (fd_ < 0 && errno == EINTR);
        if (fd_ < 0) fail("abrir", errno);
        return;
    }
    fd_ = createSide(writePath_, sidePath_);
    if (fd_ < 0) {
        // Cleared before fail(), whose discard() would otherwise unlink a file this object did not
        // create.
        sidePath_.clear();
        fail("criar", errno);
    }
}

OutputFile::~OutputFile() { discard(); }

// Can run repeatedly, since it resets what it releases. After a commit both members are already
// empty, so the finished file is untouched.
void OutputFile::discard() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (!sidePath_.isEmpty()) ::unlink(QFile::encodeName(sidePath_).constData());
    sidePath_.clear();
}

// Takes the error as a number because the close and unlink in discard() may change errno. Cleaning
// up here also matters to the constructor: when it throws, the destructor does not run.
void OutputFile::fail(const char* what, int error) {
    failed_ = true;
    discard();
    throw std::runtime_error("Não foi possível " + std::string(what) + " o arquivo \"" + target_.toStdString() +
                             "\": " + std::strerror(error) + ".");
}

void OutputFile::write(std::string_view bytes) {
    if (failed_ || fd_ < 0) throw std::logic_error("OutputFile: write after a failure or a commit");
    while (!bytes.empty()) {
        if (buffered_ == sizeof buffer_) flushBuffer();
        const std::size_t room = sizeof buffer_ - buffered_;
        // Only with an empty buffer, or these bytes would overtake earlier ones still waiting in
        // it. Otherwise the buffer is filled, flushed on the next turn, and the rest may then go
        // directly.
        if (buffered_ == 0 && bytes.size() >= sizeof buffer_) {
            // Large pieces go straight out.
            const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("gravar", errno);
            }
            // The call may take fewer bytes than asked; the loop goes on with the rest. Bytes
            // still in the buffer are not counted in written_.
            written_ += std::size_t(n);
            bytes.remove_prefix(std::size_t(n));
            continue;
        }
        const std::size_t take = std::min(room, bytes.size());
        std::memcpy(buffer_ + buffered_, bytes.data(), take);
        buffered_ += take;
        bytes.remove_prefix(take);
    }
}

void OutputFile::flushBuffer() {
    std::size_t done = 0;
    while (done < buffered_) {
        const ssize_t n = ::write(fd_, buffer_ + done, buffered_ - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("gravar", errno);
        }
        // A short write moves the start forward, and the next turn sends what remains.
        done += std::size_t(n);
    }
    written_ += buffered_;
    buffered_ = 0;
}

void OutputFile::commit() {
    if (failed_ || fd_ < 0) throw std::logic_error("OutputFile: commit after a failure or a commit");
    // The order matters: the bytes are flushed and synced before the rename, so the target's name
    // does not pass to a file whose content has yet to reach the disk.
    flushBuffer();
    // A pipe or a terminal has nothing to sync (EINVAL); a plain file must reach the disk.
    if (::fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail("gravar", errno);
    const int fd = fd_;
    // Given up before the close, so that discard() cannot close the same number again after
    // another thread has reused it.
    fd_ = -1;
    if (::close(fd) != 0) fail("fechar", errno);
    // An in-place target already has its bytes and needs no rename.
    if (sidePath_.isEmpty()) return;
    if (::rename(QFile::encodeName(sidePath_).constData(), QFile::encodeName(writePath_).constData()) != 0)
        fail("substituir", errno);
    // The side name no longer exists, so the destructor must not try to remove it.
    sidePath_.clear();
}

}  // namespace platform
