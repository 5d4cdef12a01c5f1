#pragma once
#include <QString>
#include <QStringView>
#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>

struct hb_blob_t;
struct hb_face_t;
struct hb_font_t;

namespace platform::report::pdf {

class PdfFile;

// The font and size a content stream has selected last.
struct FontSelection {
    int key = -1;  // 2 * font index, + 1 for the CID-keyed font
    double size = 0;
};

// One TrueType file as a PDF embeds it: a simple font with WinAnsi encoding
// for the characters of Windows-1252 and, only when a text needs it, a
// CID-keyed font (Identity-H, glyph ids as CIDs) for every other character.
// Both use one subset of the file made by HarfBuzz with the glyph ids kept,
// and widths from the file's own advances, the ones the layout measures with.
class EmbeddedFont {
public:
    // `index` names the font in content streams (/F<index>, /C<index>).
    EmbeddedFont(const QString& filePath, int index);
    ~EmbeddedFont();
    EmbeddedFont(const EmbeddedFont&) = delete;
    EmbeddedFont& operator=(const EmbeddedFont&) = delete;

    // Appends the text-showing operators of `text` at `size` points to a
    // content stream, switching between the two fonts as the characters ask.
    void appendShow(std::string& content, QStringView text, double size, FontSelection& selected);
    // Width of a text in font units.
    double widthUnits(QStringView text) const;
    double unitsPerEm() const { return unitsPerEm_; }

    int index() const { return index_; }

    // Writes the subset, the descriptor and the font dictionaries of what was
    // shown, and appends their resource entries ("/F0 12 0 R") to `resources`.
    void writeObjects(PdfFile& file, std::string& resources);

private:
    unsigned glyphOf(char32_t c) const;
    double advance(unsigned glyph) const;
    std::set<char32_t> characters() const;
    std::string subsetName(const std::set<char32_t>& characters) const;
    int writeDescriptor(PdfFile& file, const std::string& name, const std::set<char32_t>& characters);
    void writeSimple(PdfFile& file, int number, int descriptor, const std::string& name);
    void writeCid(PdfFile& file, int number, int descriptor, const std::string& name);
    void select(std::string& content, int key, double size, FontSelection& selected) const;

    QString path_;
    int index_;
    hb_blob_t* blob_ = nullptr;
    hb_face_t* face_ = nullptr;
    hb_font_t* font_ = nullptr;
    double unitsPerEm_ = 1000;
    std::array<bool, 256> usedBytes_{};
    std::map<unsigned, char32_t> cidGlyphs_;  // glyph id -> the character it shows
    std::string segment_;
};

}  // namespace platform::report::pdf
