/*
 * Draws a company logo in memory and returns it as PNG bytes. The name is first reduced to ASCII
 * capitals, because the font, the initials and the line split all count one byte per letter. A
 * round emblem with the initials goes on the left, the name on one or two lines on the right, with
 * two bars below it. Drawing clips at the picture's edge, so a name that is too long is cut off,
 * while a failed PNG encoding throws.
 */
#include "db/demo/logo.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QString>

#include <cstdlib>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dorvel::embedded::demo {
namespace {

// 5 x 7 capitals, one string per row.
const char* const kGlyphs[26][7] = {
    {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},
    {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "},
    {" ####", "#    ", "#    ", "#    ", "#    ", "#    ", " ####"},
    {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"},
    {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "},
    {" ####", "#    ", "#    ", "#  ##", "#   #", "#   #", " ####"},
    {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"},
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "#####"},
    {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "},
    {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"},
    {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"},
    {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"},
    {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"},
    {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "},
    {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"},
    {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"},
    {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "},
    {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "},
    {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "},
    {"#   #", "#   #", "#   #", "# # #", "# # #", "## ##", "#   #"},
    {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"},
    {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "},
    {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"},
};

// A white picture drawn on pixel by pixel; points outside it are dropped.
class Canvas {
public:
    // QImage leaves its pixels uninitialised, so the white fill is needed before anything is
    // drawn.
    Canvas(int width, int height) : image_(width, height, QImage::Format_RGB32) { image_.fill(Qt::white); }

    void set(int x, int y, std::uint32_t color) {
        if (image_.valid(x, y)) image_.setPixel(x, y, color);
    }
    void rect(int x, int y, int w, int h, std::uint32_t color) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) set(i, j, color);
    }
    // The centre pixel counts on its own, so radius 40 covers 81 pixels across. The offset (24,
    // 32) is just inside, as 576 + 1024 equals 40 * 40.
    void disc(int cx, int cy, int radius, std::uint32_t color) {
        for (int j = -radius; j <= radius; ++j)
            for (int i = -radius; i <= radius; ++i)
                if (i * i + j * j <= radius * radius) set(cx + i, cy + j, color);
    }
    // Capital letters and blanks; other characters leave a gap.
    void text(int x, int y, const std::string& letters, int scale, std::uint32_t color) {
        for (const char letter : letters) {
            if (letter >= 'A' && letter <= 'Z') {
                const auto& glyph = kGlyphs[letter - 'A'];
                for (int row = 0; row < 7; ++row)
                    for (int col = 0; col < 5; ++col)
                        if (glyph[row][col] == '#') rect(x + col * scale, y + row * scale, scale, scale, color);
            }
            // Five columns of glyph and one blank column, scaled. This runs for characters without
            // a glyph too, which is what makes a blank take up space.
            x += 6 * scale;
        }
    }
    const QImage& image() const { return image_; }

private:
    QImage image_;
};

QByteArray encodePng(const QImage& image) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        throw std::runtime_error("The demo logo cannot be written as PNG: " + writer.errorString().toStdString());
    return png;
}

// "Pampa Gaúcho" -> "PAMPA GAUCHO": the pixel font has plain capitals only.
std::string plainCapitals(const std::string& text) {
    std::string plain;
    // Form D splits an accented letter into its base and a combining mark, and the mark is dropped
    // as non-ASCII: "ú" leaves "U". A letter with no such split, such as "Ø", disappears entirely.
    for (const QChar c : QString::fromStdString(text).normalized(QString::NormalizationForm_D).toUpper())
        if (c.unicode() < 128) plain += static_cast<char>(c.unicode());
    return plain;
}

std::vector<std::string> words(const std::string& capitals) {
    std::vector<std::string> result;
    std::string word;
    // The added blank closes the last word, which would otherwise be lost. Runs of blanks yield no
    // empty words.
    for (const char c : capitals + ' ') {
        if (c != ' ') word += c;
        else if (!word.empty()) result.push_back(std::exchange(word, {}));
    }
    return result;
}

// "VALE DO TAQUARI" -> "VT": the first letters of the first two main words.
std::string initials(const std::string& capitals) {
    // Words of one or two letters, such as "DO", are skipped. A name with a single longer word
    // gives one initial, and a name with none gives an empty string.
    std::string result;
    for (const auto& word : words(capitals))
        if (word.size() > 2 && result.size() < 2) result += word.front();
    return result;
}

// The name on one line, or on two split at the blank nearest the middle.
std::vector<std::string> nameLines(const std::string& capitals, std::size_t maxChars) {
    if (capitals.size() <= maxChars) return {capitals};
    std::size_t best = std::string::npos;
    // Positions are compared as signed numbers because an unsigned difference would wrap around.
    // "VALE DO TAQUARI" has 15 characters, so the middle is 7; of the blanks at 4 and 7 the second
    // wins, giving "VALE DO" and "TAQUARI". On a tie the earlier blank stays.
    for (std::size_t at = capitals.find(' '); at != std::string::npos; at = capitals.find(' ', at + 1))
        if (best == std::string::npos || std::abs(static_cast<long>(at) - static_cast<long>(capitals.size() / 2)) <
                                             std::abs(static_cast<long>(best) - static_cast<long>(capitals.size() / 2)))
            best = at;
    // A long name without a blank stays whole and runs off the picture's edge.
    if (best == std::string::npos) return {capitals};
    return {capitals.substr(0, best), capitals.substr(best + 1)};
}

}  // namespace

QByteArray companyLogo(const std::string& tradeName, std::uint32_t color) {
    Canvas canvas(kLogoWidth, kLogoHeight);
    const std::string name = plainCapitals(tradeName);
    const int cx = 45, cy = 45;
    // Each disc paints over the one before, so the order from large to small leaves a coloured
    // ring, a white ring and a coloured core.
    canvas.disc(cx, cy, 40, color);
    canvas.disc(cx, cy, 35, 0xFFFFFF);
    canvas.disc(cx, cy, 32, color);
    const std::string letters = initials(name);
    // The blank column after the last letter is taken off so the initials sit centred: two letters
    // are 2 * 30 - 5 = 55 pixels wide and start at x = 45 - 27 = 18.
    const int scale = 5, width = static_cast<int>(letters.size()) * 6 * scale - scale;
    canvas.text(cx - width / 2, cy - 7 * scale / 2, letters, scale, 0xFFFFFF);

    const int left = 95, room = kLogoWidth - left - 6, textScale = 2;
    // The room is 250 - 95 - 6 = 149 pixels and a letter takes 12, so a line holds 12 characters.
    const auto lines = nameLines(name, static_cast<std::size_t>(room / (6 * textScale)));
    // Lines are 18 pixels apart and 14 high, so two lines from 22 end above the bar at 62.
    int top = lines.size() == 1 ? 34 : 22;
    for (const auto& line : lines) {
        canvas.text(left, top, line, textScale, color);
        top += 9 * textScale;
    }
    canvas.rect(left, 62, room, 4, color);
    canvas.rect(left, 70, room * 2 / 3, 2, 0x808080);
    return encodePng(canvas.image());
}

}  // namespace dorvel::embedded::demo
