#pragma once
// A minimal PNG encoder (8-bit RGB, no interlace) for the demo logos, written
// with Qt Core's zlib so the database library needs no GUI module.

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace dorvel::embedded::demo {

// pixels: width * height values 0xRRGGBB, row by row from the top.
QByteArray encodePng(int width, int height, const std::vector<std::uint32_t>& pixels);

}  // namespace dorvel::embedded::demo
