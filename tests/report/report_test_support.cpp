/*
 * Writes report documents to PDF and reads them back with the pdftotext and pdfinfo programs, so a
 * test can check words, positions and page counts in the finished file. The path writeTestPdf
 * returns goes to pdfWords, whose list the search helpers then scan in memory. Each tool run
 * passes through runTool, which records a failure and hands back an empty string instead of
 * throwing. The Qt application is registered with GoogleTest during static initialization, so it
 * exists before the first test body runs.
 */
#include "report_test_support.h"

#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/report/output.h"

namespace report_test {

namespace {

// The engine draws text through the font database, which needs a
// QGuiApplication; ctest runs the tests with the offscreen platform.
class GuiApplicationEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        // Qt allows one application object per process; when one exists already, app_ stays empty
        // and TearDown has nothing to destroy.
        if (QCoreApplication::instance() == nullptr) {
            // Set before the constructor, which reads it. A value such as xcb is kept; unset or
            // empty becomes offscreen.
            qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
            // Static because QGuiApplication keeps references to argc and argv for its whole life,
            // beyond this call.
            static int argc = 1;
            static char name[] = "report_test";
            static char* argv[] = {name, nullptr};
            app_ = std::make_unique<QGuiApplication>(argc, argv);
        }
    }
    void TearDown() override { app_.reset(); }

private:
    std::unique_ptr<QGuiApplication> app_;
};

// The value only gives the lambda a reason to run before main. GoogleTest takes ownership of the
// environment and deletes it.
const bool kRegistered = [] {
    ::testing::AddGlobalTestEnvironment(new GuiApplicationEnvironment);
    return true;
}();

// Made on first use and removed at process exit. Tests in one process share it, so equal file
// names give the same path.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

}  // namespace

QString runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is also false when the program cannot start. The exit code means something
    // only after a normal exit, hence the order.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        // This failure is not fatal: the caller goes on with empty text, so pdfWords returns no
        // words and pdfPageCount -1.
        ADD_FAILURE() << program.toStdString() << " failed: " << process.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

std::vector<PdfWord> pdfWords(const QString& pdfPath) {
    const QString xml = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdfPath, QStringLiteral("-")});
    static const QRegularExpression pageRe(QStringLiteral("<page "));
    static const QRegularExpression wordRe(QStringLiteral(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.-]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.-]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    // PDF points to millimetres: 72 points are 25.4 mm, so an xMin of 144 becomes 50.8.
    const double mm = 25.4 / 72.0;
    for (const QString& line : xml.split(QLatin1Char('\n'))) {
        if (line.contains(pageRe)) {
            // Words carry no page number of their own; they take the count of page tags seen so
            // far, so line order matters.
            ++page;
            continue;
        }
        const QRegularExpressionMatch m = wordRe.match(line);
        if (!m.hasMatch()) continue;
        QString text = m.captured(5);
        text.replace(QLatin1String("&amp;"), QLatin1String("&"))
            .replace(QLatin1String("&lt;"), QLatin1String("<"))
            .replace(QLatin1String("&gt;"), QLatin1String(">"))
            .replace(QLatin1String("&quot;"), QLatin1String("\""));
        words.push_back({page, text, m.captured(1).toDouble() * mm, m.captured(2).toDouble() * mm,
                         m.captured(3).toDouble() * mm, m.captured(4).toDouble() * mm});
    }
    return words;
}

std::vector<PdfWord> wordsOnPage(const std::vector<PdfWord>& words, int page) {
    std::vector<PdfWord> out;
    for (const PdfWord& word : words)
        if (word.page == page) out.push_back(word);
    return out;
}

// The pointer refers into the caller's vector: keep that vector alive and unchanged while using
// it, and pass no temporary.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text, int page) {
    for (const PdfWord& word : words)
        if (word.text == text && (page == 0 || word.page == page)) return &word;
    return nullptr;
}

int countWords(const std::vector<PdfWord>& words, const QString& text, int page) {
    int count = 0;
    for (const PdfWord& word : words)
        if (word.text == text && (page == 0 || word.page == page)) ++count;
    return count;
}

QString pdfPageText(const QString& pdfPath, int page) {
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                    QString::number(page), pdfPath, QStringLiteral("-")});
}

int pdfPageCount(const QString& pdfPath) {
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdfPath});
    static const QRegularExpression pagesRe(QStringLiteral("Pages:\\s+(\\d+)"));
    const QRegularExpressionMatch m = pagesRe.match(info);
    // -1 marks unreadable output, so it cannot be mistaken for a real count.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// REPORT_TEST_KEEP=DIR keeps the files a test writes there, to look at them.
QString tempPath(const QString& fileName) {
    const QString keep = qEnvironmentVariable("REPORT_TEST_KEEP");
    if (!keep.isEmpty()) return keep + QLatin1Char('/') + fileName;
    return folder().filePath(fileName);
}

QString writeTestPdf(const platform::report::Document& document, const QString& fileName) {
    const QString path = tempPath(fileName);
    platform::report::writePdf(document, path);
    return path;
}

}  // namespace report_test
