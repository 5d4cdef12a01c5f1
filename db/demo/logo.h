#pragma once
// A small company logo for the demo data: an emblem with the initials and the
// trade name, drawn pixel by pixel and written as PNG by Qt's image writer.

#include <QByteArray>

#include <cstdint>
#include <string>

namespace dorvel::embedded::demo {

constexpr int kLogoWidth = 250;
constexpr int kLogoHeight = 90;

QByteArray companyLogo(const std::string& tradeName, std::uint32_t color);

}  // namespace dorvel::embedded::demo
