/*
 * Finds out ahead of an export whether its destination can take a file, and words the system's
 * refusals in Portuguese. The checks run on the resolved path, from the file to its folder, and
 * end by creating a real file there. Messages quote the file by its absolute path as given, so the
 * user recognises it even when a link leads elsewhere.
 */
#include "output/export_target.h"

#include <fcntl.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace output {

namespace {

std::string text(const QString& message) { return message.toStdString(); }

// Creates and removes a file in the folder; the error number when it cannot.
int probeFolder(const QString& folder) {
    // mkstemp overwrites the six X characters in place, so it needs a writable buffer in the file
    // system's encoding. The name it picks is new, so no existing file is touched.
    QByteArray name = QFile::encodeName(QDir(folder).filePath(QStringLiteral(".gravacao-XXXXXX")));
    const int fd = ::mkstemp(name.data());
    // errno is returned at once, before another call can change it.
    if (fd < 0) return errno;
    ::close(fd);
    ::unlink(name.constData());
    return 0;
}

}  // namespace

QString shownPath(const QString& path) { return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()); }

QString systemReason(int errorNumber) {
    switch (errorNumber) {
        case EACCES:
        case EPERM:
            return QStringLiteral("permissão negada");
        case EROFS:
            return QStringLiteral("o sistema de arquivos é somente leitura");
        case ENOSPC:
            return QStringLiteral("não há espaço livre no disco");
        case EDQUOT:
            return QStringLiteral("a cota de disco do usuário acabou");
        case ENOENT:
            return QStringLiteral("a pasta não existe");
        case ENOTDIR:
            return QStringLiteral("uma parte do caminho não é uma pasta");
        case EISDIR:
            return QStringLiteral("o caminho é uma pasta");
        case ENAMETOOLONG:
            return QStringLiteral("o nome é longo demais");
        default:
            // Other errors keep the system's own wording, in the language of the process locale.
            return QString::fromLocal8Bit(std::strerror(errorNumber));
    }
}

void requireWritableFile(const QString& path) {
    namespace fs = std::filesystem;
    const QString shown = shownPath(path);
    std::error_code error;
    // A link is checked where it leads: the file written is its target.
    const fs::path given = fs::absolute(fs::path(QFile::encodeName(path).toStdString()));
    // Resolves the part of the path that exists and keeps the rest, since the file itself may not
    // be there yet.
    fs::path file = fs::weakly_canonical(given, error);
    if (error) file = given;
    // The error is not examined here: a file that does not exist yet is a normal case, and the
    // folder's status below sets the variable afresh.
    const fs::file_status target = fs::status(file, error);
    if (fs::is_directory(target))
        throw ExportError(
            text(QStringLiteral("O caminho \"%1\" é uma pasta. Informe o nome do arquivo a gravar.").arg(shown)));
    // A pipe or a device is written in place: its folder is not written to.
    if (fs::exists(target) && !fs::is_regular_file(target)) return;
    const fs::path folder = file.parent_path();
    const QString folderShown = QDir::toNativeSeparators(QFile::decodeName(folder.string().c_str()));
    const fs::file_status status = fs::status(folder, error);
    // Comes before the general error test because a missing folder sets the error code too and
    // would lose its own message.
    if (status.type() == fs::file_type::not_found)
        throw ExportError(text(QStringLiteral("A pasta \"%1\" não existe; o arquivo \"%2\" não pode ser gravado.")
                                   .arg(folderShown, shown)));
    if (error)
        throw ExportError(text(
            QStringLiteral("Não é possível gravar o arquivo \"%1\": %2.").arg(shown, systemReason(error.value()))));
    if (status.type() != fs::file_type::directory)
        throw ExportError(text(
            QStringLiteral("\"%1\" não é uma pasta; o arquivo \"%2\" não pode ser gravado.").arg(folderShown, shown)));
    // Asking the system to create a file also covers read-only mounts and access lists, which mode
    // bits do not show. Zero means that it worked.
    if (const int reason = probeFolder(QFile::decodeName(folder.string().c_str())))
        throw ExportError(
            text(QStringLiteral("Não é possível gravar o arquivo \"%1\": %2.").arg(shown, systemReason(reason))));
}

}  // namespace output
