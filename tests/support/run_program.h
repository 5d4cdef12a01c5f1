#pragma once
#include <QString>
#include <QStringList>

namespace testsupport {

struct ProgramResult {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs a program (no shell) and waits up to timeoutMs for it; a program that
// cannot start or does not finish gives exit code -1 and says why in err.
ProgramResult runProgram(const QString& program, const QStringList& arguments, int timeoutMs = 300000);

// The text of a PDF file as pdftotext -layout gives it.
QString pdfText(const QString& pdfPath);

}  // namespace testsupport
