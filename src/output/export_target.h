#pragma once
#include <QString>
#include <stdexcept>

namespace output {

// A file an export cannot write, with the reason and the path in words a
// person can act on.
class ExportError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path as the user will find it: absolute, with the system's separators.
QString shownPath(const QString& path);

// Checks, before anything is written or asked, that a file can be written at
// the path: it does not name a folder, its folder exists, and the folder
// takes new files. A link is checked at its target; a pipe or a device,
// written in place, needs no folder. Throws ExportError naming the cause and the path.
void requireWritableFile(const QString& path);

// The system's reason for an error number, in Portuguese for the usual ones
// ("permissão negada", "disco cheio").
QString systemReason(int errorNumber);

}  // namespace output
