/*
 * Starts an external program, waits for it to end and returns its exit code with both output
 * streams decoded as UTF-8; the PDF text reader is built on this and gives an empty string when
 * pdftotext fails.
 */
#include "run_program.h"

#include <QProcess>

namespace testsupport {

ProgramResult runProgram(const QString& program, const QStringList& arguments, int timeoutMs) {
    QProcess process;
    process.start(program, arguments);
    ProgramResult result;
    if (!process.waitForStarted()) {
        result.err = QStringLiteral("cannot start %1: %2").arg(program, process.errorString());
        return result;
    }
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        // Waits for the killed process to be gone before its QProcess is destroyed.
        process.waitForFinished();
        result.err = QStringLiteral("%1 did not finish in time").arg(program);
        return result;
    }
    // exitCode() means nothing after a crash, so a crash gives -1 as well, while err then holds
    // what the program itself wrote.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

QString pdfText(const QString& pdfPath) {
    const auto result =
        runProgram(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdfPath, QStringLiteral("-")});
    return result.exitCode == 0 ? result.out : QString();
}

}  // namespace testsupport
