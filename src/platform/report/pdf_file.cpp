/*
 * Writes a PDF from front to back: objects are appended, the byte offset of each is noted, and
 * finish() builds the cross-reference table from those offsets before committing. Numbers come
 * from reserve(), so objects can refer to one another in either direction. Object headers, stream
 * dictionaries and the trailer share scratch_, and each empties it before use.
 */
#include "platform/report/pdf_file.h"

#include <cstdio>
#include <stdexcept>

#include "platform/report/pdf_syntax.h"

namespace platform::report::pdf {

Deflater::Deflater(int level) {
    if (deflateInit(&stream_, level) != Z_OK) throw std::runtime_error("zlib: deflateInit failed");
}

Deflater::~Deflater() { deflateEnd(&stream_); }

std::string_view Deflater::compress(std::string_view data) {
    // Rewinds the state but keeps its memory and level.
    deflateReset(&stream_);
    // With deflateBound's worst case as room, a single Z_FINISH call must reach the end of the
    // stream; any other result is an error.
    out_.resize(deflateBound(&stream_, uLong(data.size())));
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream_.avail_in = uInt(data.size());
    stream_.next_out = reinterpret_cast<Bytef*>(out_.data());
    stream_.avail_out = uInt(out_.size());
    if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib: deflate failed");
    return std::string_view(out_.data(), stream_.total_out);
}

PdfFile::PdfFile(const QString& path, int compression) : file_(path), deflater_(compression) {
    // The binary comment line tells transfer programs the file is not text.
    file_.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::reserve() {
    offsets_.push_back(0);
    // The size after the push is the number, so numbering starts at 1; entry 0 belongs to the free
    // list.
    return int(offsets_.size());
}

void PdfFile::beginObject(int number) {
    // Taken before the header is written, as the table must point at the object number. The file
    // header precedes all objects, so a written offset is never 0. A number beyond those reserved
    // makes at() throw.
    offsets_.at(std::size_t(number - 1)) = file_.size();
    scratch_.clear();
    appendInteger(scratch_, number);
    scratch_ += " 0 obj\n";
    file_.write(scratch_);
}

void PdfFile::endObject() { file_.write("\nendobj\n"); }

void PdfFile::writeStream(int number, std::string_view dictionary, std::string_view data, bool compress) {
    const std::string_view body = compress ? deflater_.compress(data) : data;
    // beginObject() overwrites scratch_, so the dictionary can be built only after it. Compression
    // comes earlier still, because /Length stands before the data.
    beginObject(number);
    scratch_.assign("<<");
    scratch_ += dictionary;
    scratch_ += "/Length ";
    appendInteger(scratch_, std::int64_t(body.size()));
    if (compress) scratch_ += "/Filter/FlateDecode";
    scratch_ += ">>\nstream\n";
    file_.write(scratch_);
    file_.write(body);
    file_.write("\nendstream");
    endObject();
}

void PdfFile::finish(int catalog, int info) {
    const std::size_t xref = file_.size();
    scratch_.assign("xref\n0 ");
    appendInteger(scratch_, std::int64_t(offsets_.size() + 1));
    scratch_ += "\n0000000000 65535 f \n";
    for (std::size_t offset : offsets_) {
        if (offset == 0) throw std::logic_error("PDF object reserved but never written");
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        // An entry must be exactly 20 bytes, trailing space and newline included; the buffer's
        // 21st byte holds the terminator. Offset 1234 is written as 0000001234.
        scratch_.append(entry, 20);
    }
    scratch_ += "trailer\n<</Size ";
    appendInteger(scratch_, std::int64_t(offsets_.size() + 1));
    scratch_ += "/Root ";
    appendInteger(scratch_, catalog);
    scratch_ += " 0 R/Info ";
    appendInteger(scratch_, info);
    scratch_ += " 0 R>>\nstartxref\n";
    appendInteger(scratch_, std::int64_t(xref));
    scratch_ += "\n%%EOF\n";
    file_.write(scratch_);
    file_.commit();
}

}  // namespace platform::report::pdf
