// Where the module's files go when the path is not a plain file: links are
// followed, pipes, devices and the process's descriptors are written in
// place and never replaced, folders are refused; the PDF, the page images
// and the spreadsheet all go through the same rule.
#include <gtest/gtest.h>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include "loading_report_fixture.h"
#include "platform/core/output_file.h"
#include "platform/report/generator.h"
#include "platform/report/output.h"
#include "platform/xlsx/workbook.h"

using platform::OutputFile;

namespace {

std::string fileBytes(const QString& path) {
    std::ifstream in(path.toStdString(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void writeFile(const QString& path, const std::string& bytes) {
    std::ofstream(path.toStdString(), std::ios::binary) << bytes;
}

struct stat statOf(const QString& path, bool follow = false) {
    struct stat info {};
    const int result =
        follow ? ::stat(path.toLocal8Bit().constData(), &info) : ::lstat(path.toLocal8Bit().constData(), &info);
    EXPECT_EQ(result, 0) << path.toStdString();
    return info;
}

// Everything read from a descriptor until its writer closes.
std::string drain(int fd) {
    std::string bytes;
    char chunk[4096];
    for (ssize_t n; (n = ::read(fd, chunk, sizeof chunk)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        bytes.append(chunk, std::size_t(n));
    }
    return bytes;
}

// A FIFO in a private folder and a reader that collects what reaches it.
// The reader and a writer of the test's own hold the FIFO open from the
// start: whatever the writer under test does to the path (even replacing the
// FIFO by a file), nothing waits for a partner, and the reader reaches the
// end once the test lets its own writer go.
class FifoReader {
public:
    explicit FifoReader(const QString& path) {
        EXPECT_EQ(::mkfifo(path.toLocal8Bit().constData(), 0600), 0) << std::strerror(errno);
        read_ = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
        EXPECT_GE(read_, 0) << std::strerror(errno);
        heldWriter_ = ::open(path.toLocal8Bit().constData(), O_WRONLY | O_NONBLOCK);
        EXPECT_GE(heldWriter_, 0) << std::strerror(errno);
        // Reads block from now on: the held writer keeps the end away.
        ::fcntl(read_, F_SETFL, ::fcntl(read_, F_GETFL) & ~O_NONBLOCK);
        reader_ = std::thread([this] { bytes_ = drain(read_); });
    }
    // Once the writer under test is done: what it wrote to the FIFO.
    const std::string& bytes() {
        if (reader_.joinable()) {
            ::close(heldWriter_);
            heldWriter_ = -1;
            reader_.join();
        }
        return bytes_;
    }
    ~FifoReader() {
        bytes();
        ::close(read_);
    }

private:
    int read_ = -1;
    int heldWriter_ = -1;
    std::thread reader_;
    std::string bytes_;
};

QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void writeWhole(const QString& path, const std::string& bytes) {
    OutputFile file(path);
    file.write(bytes);
    file.commit();
}

class OutputTargets : public ::testing::Test {
protected:
    QString at(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }
    QTemporaryDir dir;
};

TEST_F(OutputTargets, ALinkIsFollowedToItsTargetAndStaysALink) {
    QTemporaryDir elsewhere;
    const QString target = elsewhere.filePath(QStringLiteral("alvo.pdf"));
    writeFile(target, "antigo");
    const QString link = at("atalho.pdf");
    ASSERT_EQ(::symlink(target.toLocal8Bit().constData(), link.toLocal8Bit().constData()), 0);

    writeWhole(link, "novo");

    EXPECT_TRUE(S_ISLNK(statOf(link).st_mode));
    EXPECT_EQ(fileBytes(target), "novo");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("atalho.pdf")}) << "a side file was left";
    EXPECT_EQ(entries(elsewhere.path()), QStringList{QStringLiteral("alvo.pdf")});
}

TEST_F(OutputTargets, ALinkToANameNotYetTakenCreatesItsTarget) {
    // A relative link, resolved from the link's folder.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("saida")));
    const QString link = at("atalho.pdf");
    ASSERT_EQ(::symlink("saida/novo.pdf", link.toLocal8Bit().constData()), 0);

    writeWhole(link, "conteúdo");

    EXPECT_TRUE(S_ISLNK(statOf(link).st_mode));
    EXPECT_EQ(fileBytes(at("saida/novo.pdf")), "conteúdo");
}

TEST_F(OutputTargets, AFifoIsWrittenInPlaceAndStaysAFifo) {
    const QString fifo = at("canal");
    FifoReader reader(fifo);
    const std::string bytes(200000, 'x');  // more than a pipe holds at once

    writeWhole(fifo, bytes);

    EXPECT_EQ(reader.bytes(), bytes);
    EXPECT_TRUE(S_ISFIFO(statOf(fifo).st_mode));
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("canal")});
}

TEST_F(OutputTargets, ADescriptorOfTheProcessIsWrittenInPlace) {
    // A pipe, as "--pdf /dev/stdout | ..." gives.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    std::string received;
    std::thread reader([&] { received = drain(ends[0]); });
    {
        OutputFile file(QStringLiteral("/dev/fd/%1").arg(ends[1]));
        EXPECT_TRUE(file.writesInPlace());
        file.write("pelo descritor");
        file.commit();
    }
    ::close(ends[1]);
    reader.join();
    ::close(ends[0]);
    EXPECT_EQ(received, "pelo descritor");

    // A plain file a shell redirected to, as "--pdf /dev/stdout > f" gives:
    // the same file receives the bytes, it is not replaced by another.
    const QString redirected = at("redirecionado.pdf");
    writeFile(redirected, "conteúdo antigo, mais longo que o novo");
    const int fd = ::open(redirected.toLocal8Bit().constData(), O_WRONLY);
    ASSERT_GE(fd, 0);
    const ino_t before = statOf(redirected).st_ino;
    writeWhole(QStringLiteral("/proc/self/fd/%1").arg(fd), "novo");
    ::close(fd);
    EXPECT_EQ(statOf(redirected).st_ino, before);
    EXPECT_EQ(fileBytes(redirected), "novo");
}

TEST_F(OutputTargets, ADeviceIsNeverReplacedAndOneThatRefusesTheBytesIsAnError) {
    const struct stat null = statOf(QStringLiteral("/dev/null"));
    writeWhole(QStringLiteral("/dev/null"), "descartado");
    EXPECT_TRUE(S_ISCHR(statOf(QStringLiteral("/dev/null")).st_mode));
    EXPECT_EQ(statOf(QStringLiteral("/dev/null")).st_rdev, null.st_rdev);

    const struct stat full = statOf(QStringLiteral("/dev/full"));
    std::string reason;
    try {
        writeWhole(QStringLiteral("/dev/full"), "não cabe");
    } catch (const std::runtime_error& error) {
        reason = error.what();
    }
    EXPECT_NE(reason.find(std::strerror(ENOSPC)), std::string::npos)
        << "written to /dev/full without an error: " << reason;
    EXPECT_NE(reason.find("/dev/full"), std::string::npos) << reason;
    const struct stat after = statOf(QStringLiteral("/dev/full"));
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, full.st_rdev);
}

TEST_F(OutputTargets, AFolderIsRefusedWithAMessageAndLeftAsItWas) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("pasta")));
    const QString link = at("atalho");
    ASSERT_EQ(::symlink("pasta", link.toLocal8Bit().constData()), 0);
    for (const QString& path : {at("pasta"), link}) {
        std::string reason;
        try {
            OutputFile file(path);
        } catch (const std::runtime_error& error) {
            reason = error.what();
        }
        EXPECT_NE(reason.find("é uma pasta"), std::string::npos) << path.toStdString() << ": " << reason;
    }
    EXPECT_TRUE(S_ISDIR(statOf(at("pasta")).st_mode));
    EXPECT_TRUE(entries(at("pasta")).isEmpty());
}

TEST_F(OutputTargets, APlainFileIsReplacedOnlyWhenTheNewOneIsComplete) {
    const QString path = at("relatorio.pdf");
    writeFile(path, "anterior");
    {
        OutputFile file(path);
        EXPECT_FALSE(file.writesInPlace());
        file.write("incompleto");
    }  // dropped without commit
    EXPECT_EQ(fileBytes(path), "anterior");
    EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("relatorio.pdf")});
    writeWhole(path, "novo");
    EXPECT_EQ(fileBytes(path), "novo");
}

// The report's own writers: the PDF and a page image into a FIFO and through
// a link, the spreadsheet into a FIFO.
TEST_F(OutputTargets, PdfImageAndSpreadsheetFollowTheSameRule) {
    using namespace platform::report;
    auto report = report_test::buildLoadingReport();
    auto data = report_test::loadingPipeline(
        {{1000, QStringLiteral("L"), 10, QStringLiteral("linha"), 2, QDate(2024, 1, 1), 1.25}});
    const auto document = generate(*report, *data);

    FifoReader pdfReader(at("pdf"));
    writePdf(*document, at("pdf"));
    const std::string pdf = pdfReader.bytes();
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
    EXPECT_TRUE(S_ISFIFO(statOf(at("pdf")).st_mode));

    ASSERT_EQ(::symlink("imagem-real.png", at("atalho.png").toLocal8Bit().constData()), 0);
    writePng(*document, 0, at("atalho.png"), 50);
    EXPECT_TRUE(S_ISLNK(statOf(at("atalho.png")).st_mode));
    EXPECT_FALSE(QImage(at("imagem-real.png")).isNull());

    FifoReader sheetReader(at("planilha"));
    {
        platform::xlsx::Workbook book(at("planilha").toStdString());
        book.addWorksheet("Dados").writeText(0, 0, "peso");
        book.save();
    }
    EXPECT_EQ(sheetReader.bytes().rfind("PK", 0), 0u) << "the spreadsheet did not reach the FIFO";
    EXPECT_TRUE(S_ISFIFO(statOf(at("planilha")).st_mode));
}

}  // namespace
