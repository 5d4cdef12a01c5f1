/*
 * Embeds one font file as up to two PDF fonts sharing one subset: characters with a WinAnsi byte
 * use a simple TrueType font, /F, and the rest a Type0 font, /C, addressed by glyph id.
 * appendShow() writes the text operators and records what was used; writeObjects() turns that
 * record into the subset, descriptor and font dictionaries. It must run after the last
 * appendShow(), or later characters would be missing from the subset.
 */
#include "platform/report/pdf_font.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <stdexcept>

#include "platform/report/font_face.h"
#include "platform/report/pdf_file.h"
#include "platform/report/pdf_syntax.h"
#include "platform/report/win_ansi.h"

namespace platform::report::pdf {

namespace {

// A font table of the face with big-endian readers; empty when missing.
class Table {
public:
    // HarfBuzz returns an empty blob for a missing table, so the length is 0 and the readers below
    // give 0.
    Table(hb_face_t* face, hb_tag_t tag) : blob_(hb_face_reference_table(face, tag)) {
        unsigned length = 0;
        data_ = hb_blob_get_data(blob_, &length);
        length_ = length;
    }
    ~Table() { hb_blob_destroy(blob_); }
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    unsigned u16(unsigned offset) const {
        if (offset + 2 > length_) return 0;
        return (unsigned(static_cast<unsigned char>(data_[offset])) << 8) |
               static_cast<unsigned char>(data_[offset + 1]);
    }
    int s16(unsigned offset) const { return int(static_cast<std::int16_t>(u16(offset))); }
    // 16.16 fixed point, a signed whole part plus an unsigned fraction: FFF4 8000 reads as -12 +
    // 0.5 = -11.5.
    double fixed(unsigned offset) const { return s16(offset) + u16(offset + 2) / 65536.0; }
    unsigned length() const { return length_; }

private:
    hb_blob_t* blob_;
    const char* data_ = nullptr;
    unsigned length_ = 0;
};

// Names in PDF may hold only regular characters.
std::string postScriptName(hb_face_t* face, const QString& path) {
    char name[128];
    unsigned length = sizeof name;
    // The length goes in as the buffer size and comes back as the bytes written; 0 means no such
    // name, and the file's base name is used.
    hb_ot_name_get_utf8(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, hb_language_from_string("en", -1), &length, name);
    std::string result;
    const std::string raw = length > 0 ? std::string(name, length) : QFileInfo(path).completeBaseName().toStdString();
    // Drops spaces, PDF delimiters and bytes outside ASCII: "My Font(1)" becomes "MyFont1". If
    // nothing remains, a fixed name stands in, as the name may not be empty.
    for (char c : raw)
        if (c > 0x20 && c < 0x7F && std::string_view("()<>[]{}/%#").find(c) == std::string_view::npos) result += c;
    return result.empty() ? std::string("Font") : result;
}

}  // namespace

EmbeddedFont::EmbeddedFont(const QString& filePath, int index) : path_(filePath), index_(index) {
    blob_ = hb_blob_create_from_file_or_fail(QFile::encodeName(filePath).constData());
    if (blob_ == nullptr) throw std::runtime_error("Não foi possível ler a fonte " + filePath.toStdString() + ".");
    face_ = hb_face_create(blob_, 0);
    font_ = hb_font_create(face_);
    unitsPerEm_ = hb_face_get_upem(face_);
    // With the scale equal to the units per em, HarfBuzz reports advances in font units, which the
    // width calculations below rely on.
    hb_font_set_scale(font_, int(unitsPerEm_), int(unitsPerEm_));
}

EmbeddedFont::~EmbeddedFont() {
    hb_font_destroy(font_);
    hb_face_destroy(face_);
    hb_blob_destroy(blob_);
}

unsigned EmbeddedFont::glyphOf(char32_t c) const {
    hb_codepoint_t glyph = 0;
    // A character the font does not map gives glyph 0, by convention the missing-glyph shape.
    return hb_font_get_nominal_glyph(font_, c, &glyph) ? glyph : 0;
}

double EmbeddedFont::advance(unsigned glyph) const { return hb_font_get_glyph_h_advance(font_, glyph); }

double EmbeddedFont::widthUnits(QStringView text) const {
    double width = 0;
    forEachCodePoint(text, [&](char32_t c, qsizetype, int) { width += advance(glyphOf(c)); });
    return width;
}

void EmbeddedFont::select(std::string& content, int key, double size, FontSelection& selected) const {
    // The font set by Tf stays in force in a content stream, so it is written only on a change.
    // The caller's FontSelection must therefore describe this same stream.
    if (selected.key == key && selected.size == size) return;
    // The lowest bit of the key tells the two fonts apart: index 3 has keys 6 for /F3 and 7 for
    // /C3.
    content += (key & 1) ? "/C" : "/F";
    appendInteger(content, index_);
    content += ' ';
    appendNumber(content, size);
    content += " Tf ";
    selected.key = key;
    selected.size = size;
}

// Splits the text into stretches of one encoding and shows each with its own Tj. In "A→B" the
// arrow has no WinAnsi byte, so three stretches result, with a font change before the second and
// the third.
void EmbeddedFont::appendShow(std::string& content, QStringView text, double size, FontSelection& selected) {
    const int simpleKey = 2 * index_;
    const int cidKey = simpleKey + 1;
    std::string& bytes = segment_;
    bytes.clear();
    // Matches neither key, so the first close() writes nothing, and an empty text leaves the
    // content unchanged.
    int segmentKey = -1;
    auto close = [&] {
        if (segmentKey == simpleKey) {
            appendLiteral(content, bytes);
            content += "Tj ";
        } else if (segmentKey == cidKey) {
            content += '<';
            content += bytes;
            content += ">Tj ";
        }
        bytes.clear();
    };
    forEachCodePoint(text, [&](char32_t c, qsizetype, int) {
        const unsigned char byte = winAnsiByte(c);
        const int key = byte != 0 ? simpleKey : cidKey;
        if (key != segmentKey) {
            // The pending stretch must be written before select() changes the font, or it would be
            // shown in the wrong one.
            close();
            select(content, key, size, selected);
            segmentKey = key;
        }
        if (byte != 0) {
            usedBytes_[byte] = true;
            bytes += char(byte);
        } else {
            const unsigned glyph = glyphOf(c);
            // emplace() keeps the first character recorded for a glyph, so each glyph has one
            // character in the ToUnicode map.
            cidGlyphs_.emplace(glyph, c);
            // Identity-H reads codes of two bytes, hence four hex digits per glyph.
            appendHex16(bytes, glyph);
        }
    });
    close();
}

// Merges the characters of both fonts, since they share one subset. The set is ordered, so the
// name derived from it does not depend on the order of use.
std::set<char32_t> EmbeddedFont::characters() const {
    std::set<char32_t> shown;
    for (int b = 0; b < 256; ++b)
        if (usedBytes_[std::size_t(b)]) shown.insert(winAnsiCharacter(static_cast<unsigned char>(b)));
    for (const auto& entry : cidGlyphs_) shown.insert(entry.second);
    return shown;
}

std::string EmbeddedFont::subsetName(const std::set<char32_t>& characters) const {
    // Six capitals derived from the characters of the subset.
    std::uint64_t hash = 1469598103934665603ull;
    for (char32_t c : characters) hash = (hash ^ c) * 1099511628211ull;
    // Mixing in the index gives fonts with the same characters different hashes. Unsigned overflow
    // simply wraps.
    hash ^= std::uint64_t(index_) * 0x9E3779B97F4A7C15ull;
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        // Each remainder picks a letter: 0 gives A, 2 gives C, 25 gives Z. Six capitals and a plus
        // sign are the prefix PDF prescribes for subsets.
        tag += char('A' + hash % 26);
        hash /= 26;
    }
    return tag + '+' + postScriptName(face_, path_);
}

// Writes the font file first and then the descriptor that refers to it, and returns the
// descriptor's number for both font dictionaries.
int EmbeddedFont::writeDescriptor(PdfFile& file, const std::string& name, const std::set<char32_t>& characters) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (input == nullptr) throw std::runtime_error("HarfBuzz: no memory for a font subset");
    hb_set_t* unicodes = hb_subset_input_unicode_set(input);
    for (char32_t c : characters) hb_set_add(unicodes, c);
    // Glyph ids stay as they are, so CIDs are the file's glyph ids.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NO_HINTING);
    hb_face_t* subset = hb_subset_or_fail(face_, input);
    hb_subset_input_destroy(input);
    if (subset == nullptr)
        throw std::runtime_error("Não foi possível fazer o subconjunto da fonte " + path_.toStdString() + ".");
    hb_blob_t* bytes = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char* data = hb_blob_get_data(bytes, &length);
    const int fontFile = file.reserve();
    std::string dictionary = "/Length1 ";
    // /Length1 is the size of the font before compression; writeStream() adds the compressed
    // /Length itself.
    appendInteger(dictionary, length);
    file.writeStream(fontFile, dictionary, std::string_view(data, length));
    // The data pointer belongs to this blob, so it is released only after the stream is written.
    hb_blob_destroy(bytes);
    hb_face_destroy(subset);

    // Metrics come from the full face, since the subset is already released.
    const Table head(face_, HB_TAG('h', 'e', 'a', 'd'));
    const Table os2(face_, HB_TAG('O', 'S', '/', '2'));
    const Table post(face_, HB_TAG('p', 'o', 's', 't'));
    const Table hhea(face_, HB_TAG('h', 'h', 'e', 'a'));
    // PDF measures glyphs in thousandths of an em: with 2048 units per em, an ascent of 1854
    // becomes 905.27.
    const double scale = 1000.0 / unitsPerEm_;
    const double italicAngle = post.fixed(4);
    int flags = 32;  // non-symbolic: the standard Latin character set
    // The fixed-pitch field is 32 bits wide, so both halves are tested. Flag 1 means fixed pitch,
    // 64 italic.
    if (post.u16(12) != 0 || post.u16(14) != 0) flags |= 1;
    if (italicAngle != 0) flags |= 64;
    const int ascent = os2.length() >= 78 ? int(os2.u16(74)) : hhea.s16(4);
    // OS/2 stores this descent as a positive distance below the baseline, while PDF wants it
    // negative; the hhea value is already signed. A table too short for the fields falls back to
    // hhea.
    const int descent = os2.length() >= 78 ? -int(os2.u16(76)) : hhea.s16(6);
    // The capital height exists only from version 2 of the OS/2 table; before that the ascent
    // serves.
    const int capHeight = os2.length() >= 90 && os2.u16(0) >= 2 ? os2.s16(88) : ascent;
    const int weight = os2.length() >= 6 ? int(os2.u16(4)) : 400;

    std::string out = "<</Type/FontDescriptor/FontName/" + name + "/Flags ";
    appendInteger(out, flags);
    out += "/FontBBox[";
    for (unsigned offset : {36u, 38u, 40u, 42u}) {
        appendNumber(out, head.s16(offset) * scale);
        out += ' ';
    }
    out += "]/ItalicAngle ";
    appendNumber(out, italicAngle);
    out += "/Ascent ";
    appendNumber(out, ascent * scale);
    out += "/Descent ";
    appendNumber(out, descent * scale);
    out += "/CapHeight ";
    appendNumber(out, capHeight * scale);
    out += "/StemV ";
    // In integer arithmetic, weight 400 gives 10 + 32 = 42 and weight 700 gives 10 + 98 = 108.
    appendInteger(out, 10 + weight * weight / 5000);  // the usual estimate from the weight class
    out += "/FontFile2 ";
    appendReference(out, fontFile);
    out += ">>";
    const int descriptor = file.reserve();
    file.writeObject(descriptor, out);
    return descriptor;
}

// Needs at least one used byte, which writeObjects() checks; otherwise first would stay above
// last.
void EmbeddedFont::writeSimple(PdfFile& file, int number, int descriptor, const std::string& name) {
    int first = 255, last = 0;
    for (int b = 0; b < 256; ++b)
        if (usedBytes_[std::size_t(b)]) {
            first = std::min(first, b);
            last = std::max(last, b);
        }
    const double scale = 1000.0 / unitsPerEm_;
    std::string out = "<</Type/Font/Subtype/TrueType/BaseFont/" + name + "/FirstChar ";
    appendInteger(out, first);
    out += "/LastChar ";
    appendInteger(out, last);
    out += "/Widths[";
    // /Widths needs an entry for every code from first to last: with only 65 and 67 used, three
    // are written, and the one for 66 is 0.
    for (int b = first; b <= last; ++b) {
        const char32_t c = winAnsiCharacter(static_cast<unsigned char>(b));
        appendNumber(out, usedBytes_[std::size_t(b)] && c != 0 ? advance(glyphOf(c)) * scale : 0);
        out += ' ';
    }
    out += "]/Encoding/WinAnsiEncoding/FontDescriptor ";
    appendInteger(out, descriptor);
    out += " 0 R>>";
    file.writeObject(number, out);
}

void EmbeddedFont::writeCid(PdfFile& file, int number, int descriptor, const std::string& name) {
    // The characters behind the glyphs, so text can be copied and searched.
    std::string cmap =
        "/CIDInit/ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo<</Registry(Adobe)/Ordering(UCS)/Supplement 0>>def\n"
        "/CMapName/Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000><FFFF>\nendcodespacerange\n";
    auto entry = cidGlyphs_.begin();
    while (entry != cidGlyphs_.end()) {
        std::string block;
        int count = 0;
        // A bfchar block may hold at most 100 entries, so 250 glyphs make blocks of 100, 100 and
        // 50. Each is built apart because its count stands before it.
        for (; entry != cidGlyphs_.end() && count < 100; ++entry, ++count) {
            block += '<';
            appendHex16(block, entry->first);
            block += "><";
            const char32_t c = entry->second;
            if (c < 0x10000) {
                appendHex16(block, c);
            } else {
                // ToUnicode values are UTF-16, so a character beyond FFFF takes two units: U+1F600
                // is written as D83DDE00.
                appendHex16(block, QChar::highSurrogate(c));
                appendHex16(block, QChar::lowSurrogate(c));
            }
            block += ">\n";
        }
        appendInteger(cmap, count);
        cmap += " beginbfchar\n" + block + "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict/CMap defineresource pop\nend\nend\n";
    const int toUnicode = file.reserve();
    file.writeStream(toUnicode, {}, cmap);

    const double scale = 1000.0 / unitsPerEm_;
    std::string widths;
    // Each glyph gets its own width entry, a glyph id followed by a one-element array, so the ids
    // need not be consecutive.
    for (const auto& [glyph, character] : cidGlyphs_) {
        appendInteger(widths, glyph);
        widths += '[';
        appendNumber(widths, advance(glyph) * scale);
        widths += ']';
    }
    const int descendant = file.reserve();
    std::string out = "<</Type/Font/Subtype/CIDFontType2/BaseFont/" + name +
                      "/CIDSystemInfo<</Registry(Adobe)/Ordering(Identity)/Supplement 0>>/FontDescriptor ";
    appendInteger(out, descriptor);
    out += " 0 R/W[" + widths + "]/CIDToGIDMap/Identity>>";
    file.writeObject(descendant, out);

    // The page content selects this Type0 font, which passes its codes to the descendant; its
    // number was reserved by the caller.
    out = "<</Type/Font/Subtype/Type0/BaseFont/" + name + "/Encoding/Identity-H/DescendantFonts[";
    appendInteger(out, descendant);
    out += " 0 R]/ToUnicode ";
    appendInteger(out, toUnicode);
    out += " 0 R>>";
    file.writeObject(number, out);
}

void EmbeddedFont::writeObjects(PdfFile& file, std::string& resources) {
    const std::set<char32_t> shown = characters();
    // A font that showed no text adds neither objects nor resources.
    if (shown.empty()) return;
    const std::string name = subsetName(shown);
    const int descriptor = writeDescriptor(file, name, shown);
    const bool simpleUsed = std::find(usedBytes_.begin(), usedBytes_.end(), true) != usedBytes_.end();
    // These names must match the ones select() writes: prefix and index, such as /F3 or /C3.
    auto addResource = [&](const char* prefix, int number) {
        resources += prefix;
        appendInteger(resources, index_);
        resources += ' ';
        appendReference(resources, number);
    };
    if (simpleUsed) {
        const int number = file.reserve();
        writeSimple(file, number, descriptor, name);
        addResource("/F", number);
    }
    if (!cidGlyphs_.empty()) {
        const int number = file.reserve();
        writeCid(file, number, descriptor, name);
        addResource("/C", number);
    }
}

}  // namespace platform::report::pdf
