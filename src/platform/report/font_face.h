#pragma once
#include <QHash>
#include <QRawFont>
#include <QString>
#include <QStringView>
#include <map>
#include <memory>
#include <vector>

#include "platform/report/elements.h"
#include "platform/report/units.h"

namespace platform::report {

// One TrueType file, measured from its own design metrics: no hinting, no
// kerning, one glyph per character. Screen, printer and PDF all place glyphs
// with these advances, so they paginate and position text alike.
class FontFace {
public:
    explicit FontFace(const QString& filePath);
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const QString& filePath() const { return path_; }
    // The file's id in the application's font database (-1: not added).
    int applicationFont() const { return applicationFont_; }
    double unitsPerEm() const { return unitsPerEm_; }
    // Windows ascent and descent (OS/2 usWinAscent, usWinDescent), in font units:
    // a text's baseline lies one ascent below the top of its box, and lines of a
    // memo are ascent + descent apart.
    double ascentUnits() const { return ascent_; }
    double descentUnits() const { return descent_; }

    // Advance of a character in font units; cached per character.
    float advance(char32_t character);
    quint32 glyph(char32_t character);
    // Width of a text in font units.
    double widthUnits(QStringView text);

    Micrometres toMicrometres(double units, double pointSize) const {
        return Micrometres(std::lround(units * pointSize / unitsPerEm_ * kMicrometresPerPoint));
    }

    double unitsPerMicrometre(double pointSize) const { return unitsPerEm_ / (pointSize * kMicrometresPerPoint); }

    // The face at a pixel size, for drawing glyph runs (PDF keeps it as embedded text).
    const QRawFont& rawFont(double pixelSize);

private:
    struct Metrics {
        float advance = -1;
        quint32 glyph = 0;
    };
    Metrics& lookup(char32_t character);

    QString path_;
    int applicationFont_ = -1;
    QRawFont design_;  // at a pixel size of one em in font units
    double unitsPerEm_ = 2048;
    double ascent_ = 0;
    double descent_ = 0;
    std::vector<Metrics> basicPlane_;
    QHash<char32_t, Metrics> otherPlanes_;
    std::map<double, QRawFont> sized_;
};

// Process-wide faces, loaded once from the font map's files. Needs a
// QGuiApplication (offscreen is fine); everything runs on its thread. The
// faces are released when the application object goes, or (in a host) when
// the module's changes to the host's application are undone.
class FontRegistry {
public:
    static FontRegistry& instance();

    // Index of the face for a report font.
    int faceIndex(const FontSpec& font);
    FontFace& face(int index) { return *faces_.at(std::size_t(index)); }

private:
    FontRegistry() = default;
    static FontRegistry& registry();
    static void releaseAtExit();
    void release(bool removeApplicationFonts);

    bool watched_ = false;  // the release at exit (and in a host, at LibExit) is arranged

    std::vector<std::unique_ptr<FontFace>> faces_;
    QHash<QString, int> byPath_;
    QHash<QString, int> bySpec_;
};

// Iterates the code points of UTF-16 text (surrogate pairs joined).
template <class F>
void forEachCodePoint(QStringView text, F&& visit) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            c = QChar::surrogateToUcs4(char16_t(c), text[i + 1].unicode());
            visit(c, i, 2);
            ++i;
        } else {
            visit(c, i, 1);
        }
    }
}

}  // namespace platform::report
