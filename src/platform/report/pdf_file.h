#pragma once
#include <zlib.h>
#include <QString>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/output_file.h"

namespace platform::report::pdf {

// Compresses streams with zlib, reusing one deflate state.
class Deflater {
public:
    explicit Deflater(int level);
    ~Deflater();
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    // The compressed bytes; valid until the next call.
    std::string_view compress(std::string_view data);

private:
    z_stream stream_{};
    std::string out_;
};

// The zlib level of page contents, fonts and images, chosen by measuring the
// year's 604 R203 pages: level 1 writes 18 % more bytes than level 6 (2.77
// against 2.35 MB) in 60 % of the time.
inline constexpr int kDefaultCompression = 1;

// A PDF file under construction: numbered objects written one after the other
// into a side file, of which only the offsets are kept, then the
// cross-reference table, and the file replaces its target.
class PdfFile {
public:
    explicit PdfFile(const QString& path, int compression = kDefaultCompression);

    // A new object number, to refer to before the object is written.
    int reserve();
    void beginObject(int number);
    void endObject();
    void write(std::string_view bytes) { file_.write(bytes); }
    // A whole object whose body is `body`.
    void writeObject(int number, std::string_view body) {
        beginObject(number);
        write(body);
        endObject();
    }
    // A whole stream object; `dictionary` holds the entries besides /Length
    // and /Filter. Compressed unless `compress` is false.
    void writeStream(int number, std::string_view dictionary, std::string_view data, bool compress = true);
    // Cross-reference table and trailer; then the file takes the target's place.
    void finish(int catalog, int info);

private:
    OutputFile file_;
    Deflater deflater_;
    std::vector<std::size_t> offsets_;  // by object number - 1; 0 until written
    std::string scratch_;
};

}  // namespace platform::report::pdf
