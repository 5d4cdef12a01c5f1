/*
 * Writes a file under a temporary name in the target's folder and renames it over the target at
 * commit. Bytes pass through write() into a fixed buffer, which flushBuffer() empties to the
 * descriptor, while large pieces may skip the buffer. Errors from the system calls that write,
 * sync, close and rename end in fail(), which discards the side file and throws. After a failure
 * or a commit the object accepts no more writes.
 */
#include "platform/report/side_file.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace platform::report {

namespace {

// A free name beside the target: ".name.<pid>-<n>.part", created exclusively.
int createSide(const QString& target, QString& sidePath) {
    const QFileInfo info(target);
    static int counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        sidePath = info.absolutePath() + QLatin1String("/.") + info.fileName() +
                   QStringLiteral(".%1-%2.part").arg(::getpid()).arg(++counter);
        const int fd = ::open(QFile::encodeName(sidePath).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        // Only a name already taken is worth another try with the next counter value; other
        // errors, such as a missing folder, go back to the caller at once.
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

}  // namespace

SideFile::SideFile(QString targetPath) : m_target(std::move(targetPath)) {
    m_fd = createSide(m_target, m_sidePath);
    if (m_fd < 0) fail("criar", errno);
}

SideFile::~SideFile() { discard(); }

void SideFile::discard() {
    if (m_fd >= 0) ::close(m_fd);
    m_fd = -1;
    if (!m_sidePath.isEmpty()) ::unlink(QFile::encodeName(m_sidePath).constData());
    m_sidePath.clear();
}

// Discards before throwing because the constructor also calls this, and a constructor that throws
// never gets its destructor run.
void SideFile::fail(const char* what, int error) {
    m_failed = true;
    discard();
    throw std::runtime_error("Não foi possível " + std::string(what) + " o arquivo \"" + m_target.toStdString() +
                             "\": " + std::strerror(error) + ".");
}

void SideFile::write(std::string_view bytes) {
    if (m_failed || m_fd < 0) throw std::logic_error("SideFile: write after a failure or a commit");
    while (!bytes.empty()) {
        // Emptying a full buffer first leaves room for at least one byte, so each copy below makes
        // progress.
        if (m_buffered == sizeof m_buffer) flushBuffer();
        const std::size_t room = sizeof m_buffer - m_buffered;
        // Going direct is allowed only with an empty buffer, or these bytes would overtake earlier
        // ones. With 10 bytes buffered, a 70000-byte piece first fills the buffer with 65526, and
        // the last 4474 are buffered after the flush.
        if (m_buffered == 0 && bytes.size() >= sizeof m_buffer) {
            // Large pieces go straight out.
            const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
            if (n < 0) {
                if (errno == EINTR) continue;
                fail("gravar", errno);
            }
            m_written += std::size_t(n);
            bytes.remove_prefix(std::size_t(n));
            continue;
        }
        const std::size_t take = std::min(room, bytes.size());
        std::memcpy(m_buffer + m_buffered, bytes.data(), take);
        m_buffered += take;
        bytes.remove_prefix(take);
    }
}

void SideFile::flushBuffer() {
    std::size_t done = 0;
    while (done < m_buffered) {
        // The system may accept fewer bytes than asked, so the loop resumes after those it took.
        const ssize_t n = ::write(m_fd, m_buffer + done, m_buffered - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            fail("gravar", errno);
        }
        done += std::size_t(n);
    }
    m_written += m_buffered;
    m_buffered = 0;
}

void SideFile::commit() {
    if (m_failed || m_fd < 0) throw std::logic_error("SideFile: commit after a failure or a commit");
    flushBuffer();
    // The contents are synced before the rename, so the target's name is not moved to data still
    // waiting to be written.
    if (::fsync(m_fd) != 0) fail("gravar", errno);
    const int fd = m_fd;
    // Cleared before the close, so that a failed close does not make discard() close the same
    // descriptor again.
    m_fd = -1;
    if (::close(fd) != 0) fail("fechar", errno);
    if (::rename(QFile::encodeName(m_sidePath).constData(), QFile::encodeName(m_target).constData()) != 0)
        fail("substituir", errno);
    // The side name is now the target, so discard() must have nothing left to unlink.
    m_sidePath.clear();
}

}  // namespace platform::report
