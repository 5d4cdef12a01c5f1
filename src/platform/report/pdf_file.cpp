#include "platform/report/pdf_file.h"

#include <cstdio>
#include <stdexcept>

#include "platform/report/pdf_syntax.h"

namespace platform::report::pdf {

Deflater::Deflater(int level) {
    if (deflateInit(&m_stream, level) != Z_OK) throw std::runtime_error("zlib: deflateInit failed");
}

Deflater::~Deflater() { deflateEnd(&m_stream); }

std::string_view Deflater::compress(std::string_view data) {
    deflateReset(&m_stream);
    m_out.resize(deflateBound(&m_stream, uLong(data.size())));
    m_stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    m_stream.avail_in = uInt(data.size());
    m_stream.next_out = reinterpret_cast<Bytef*>(m_out.data());
    m_stream.avail_out = uInt(m_out.size());
    if (deflate(&m_stream, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib: deflate failed");
    return std::string_view(m_out.data(), m_stream.total_out);
}

PdfFile::PdfFile(const QString& path, int compression) : m_file(path), m_deflater(compression) {
    // The binary comment line tells transfer programs the file is not text.
    m_file.write("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
}

int PdfFile::reserve() {
    m_offsets.push_back(0);
    return int(m_offsets.size());
}

void PdfFile::beginObject(int number) {
    m_offsets.at(std::size_t(number - 1)) = m_file.size();
    m_scratch.clear();
    appendInteger(m_scratch, number);
    m_scratch += " 0 obj\n";
    m_file.write(m_scratch);
}

void PdfFile::endObject() { m_file.write("\nendobj\n"); }

void PdfFile::writeStream(int number, std::string_view dictionary, std::string_view data, bool compress) {
    const std::string_view body = compress ? m_deflater.compress(data) : data;
    beginObject(number);
    m_scratch.assign("<<");
    m_scratch += dictionary;
    m_scratch += "/Length ";
    appendInteger(m_scratch, std::int64_t(body.size()));
    if (compress) m_scratch += "/Filter/FlateDecode";
    m_scratch += ">>\nstream\n";
    m_file.write(m_scratch);
    m_file.write(body);
    m_file.write("\nendstream");
    endObject();
}

void PdfFile::finish(int catalog, int info) {
    const std::size_t xref = m_file.size();
    m_scratch.assign("xref\n0 ");
    appendInteger(m_scratch, std::int64_t(m_offsets.size() + 1));
    m_scratch += "\n0000000000 65535 f \n";
    for (std::size_t offset : m_offsets) {
        if (offset == 0) throw std::logic_error("PDF object reserved but never written");
        char entry[21];
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
        m_scratch.append(entry, 20);
    }
    m_scratch += "trailer\n<</Size ";
    appendInteger(m_scratch, std::int64_t(m_offsets.size() + 1));
    m_scratch += "/Root ";
    appendInteger(m_scratch, catalog);
    m_scratch += " 0 R/Info ";
    appendInteger(m_scratch, info);
    m_scratch += " 0 R>>\nstartxref\n";
    appendInteger(m_scratch, std::int64_t(xref));
    m_scratch += "\n%%EOF\n";
    m_file.write(m_scratch);
    m_file.commit();
}

}  // namespace platform::report::pdf
