/*
 * Builds a PNG file in memory from packed pixels. encodePng checks the size, lays out the header
 * and the rows, and compresses the rows with Qt's zlib; appendChunk then frames each part with its
 * length and checksum. Numbers in the file go through appendBigEndian, as PNG stores them high
 * byte first.
 */
#include "db/demo/png_writer.h"

#include <array>
#include <stdexcept>

namespace dorvel::embedded::demo {
namespace {

std::uint32_t crc32(const QByteArray& bytes) {
    static const auto table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // PNG's CRC starts with all bits set and is inverted at the end; readers reject a chunk if
    // either step is missing.
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes) c = table[(c ^ static_cast<std::uint8_t>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void appendBigEndian(QByteArray& out, std::uint32_t value) {
    out.append(static_cast<char>(value >> 24))
        .append(static_cast<char>(value >> 16))
        .append(static_cast<char>(value >> 8))
        .append(static_cast<char>(value));
}

// The length counts the data alone, while the checksum covers type and data. type must point to at
// least four characters.
void appendChunk(QByteArray& out, const char* type, const QByteArray& data) {
    appendBigEndian(out, static_cast<std::uint32_t>(data.size()));
    QByteArray typed(type, 4);
    typed.append(data);
    out.append(typed);
    appendBigEndian(out, crc32(typed));
}

}  // namespace

QByteArray encodePng(int width, int height, const std::vector<std::uint32_t>& pixels) {
    // The cast comes before the multiplication, so the product is not computed in int, where large
    // sizes would overflow.
    if (width < 1 || height < 1 || pixels.size() != static_cast<std::size_t>(width) * height)
        throw std::invalid_argument("encodePng: the pixel count does not match the size");
    QByteArray header;
    appendBigEndian(header, static_cast<std::uint32_t>(width));
    appendBigEndian(header, static_cast<std::uint32_t>(height));
    header.append(char(8)).append(char(2)).append(char(0)).append(char(0)).append(char(0));  // RGB8

    QByteArray raw;
    // Each row takes one filter byte and three bytes per pixel: 250 by 90 pixels need 90 * 751 =
    // 67590 bytes.
    raw.reserve(static_cast<qsizetype>(height) * (1 + 3 * width));
    for (int y = 0; y < height; ++y) {
        raw.append(char(0));  // filter: none
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixels[static_cast<std::size_t>(y) * width + x];
            raw.append(static_cast<char>(rgb >> 16)).append(static_cast<char>(rgb >> 8)).append(static_cast<char>(rgb));
        }
    }
    // qCompress writes a 4-byte length, then a zlib stream: PNG wants the stream.
    const QByteArray zlib = qCompress(raw, 9).mid(4);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    appendChunk(png, "IDAT", zlib);
    appendChunk(png, "IEND", QByteArray());
    return png;
}

}  // namespace dorvel::embedded::demo
