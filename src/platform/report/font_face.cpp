/*
 * Loads font files as faces, measures text with their design advances and shares the faces across
 * the process. FontRegistry resolves a report font to a file and then to a face index, creating
 * each FontFace on first use. A face caches character metrics and sized fonts as they are asked
 * for. The registry empties itself when the application object goes or when the host's changes are
 * undone, and indexes handed out before that no longer hold.
 */
#include "platform/report/font_face.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QtEndian>
#include <stdexcept>

#include "platform/core/application_changes.h"
#include "platform/report/font_map.h"

namespace platform::report {

namespace {

// A missing or short table reads as 0, which makes the constructor fall back to Qt's own ascent
// and descent.
quint16 readUInt16(const QByteArray& table, int offset) {
    if (table.size() < offset + 2) return 0;
    return qFromBigEndian<quint16>(table.constData() + offset);
}

void requireGuiApplication() {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        throw std::runtime_error(
            "O motor de relatórios precisa de uma QGuiApplication criada antes de gerar ou "
            "desenhar um relatório (QT_QPA_PLATFORM=offscreen serve quando não há tela).");
}

}  // namespace

// The basic plane gets one entry for each of its 65536 characters, with advance -1 until lookup()
// fills it.
FontFace::FontFace(const QString& filePath) : path_(filePath), basicPlane_(0x10000) {
    requireGuiApplication();
    applicationFont_ = QFontDatabase::addApplicationFont(filePath);
    const QStringList families =
        applicationFont_ < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(applicationFont_);
    if (families.isEmpty())
        throw std::runtime_error("Não foi possível carregar a fonte " + filePath.toStdString() + ".");
    // Read straight from the file to learn its style, then take the face from the
    // font database: only a face the database knows by its file is embedded in
    // PDF output as text (a face loaded from bytes is drawn as outlines).
    const QRawFont fromFile(filePath, 100, QFont::PreferNoHinting);
    QFont font(families.first());
    font.setStyleName(fromFile.styleName());
    font.setPixelSize(100);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    font.setStyleStrategy(QFont::NoFontMerging);
    design_ = QRawFont::fromFont(font);
    // Differing "head" tables show that the database chose another font. That only brings a
    // warning while the face is usable; an invalid face throws.
    if (!design_.isValid() || design_.fontTable("head") != fromFile.fontTable("head")) {
        qWarning("platform::report: the font database gave another face for %s; using it", qPrintable(filePath));
        if (!design_.isValid())
            throw std::runtime_error("Não foi possível carregar a fonte " + filePath.toStdString() + ".");
    }
    unitsPerEm_ = design_.unitsPerEm();
    // With the pixel size equal to the em, one pixel is one font unit, so advances and the
    // fallback ascent and descent come out in font units.
    design_.setPixelSize(unitsPerEm_);
    const QByteArray os2 = design_.fontTable("OS/2");
    ascent_ = readUInt16(os2, 74);
    descent_ = readUInt16(os2, 76);
    if (ascent_ <= 0) {
        ascent_ = design_.ascent();
        descent_ = design_.descent();
    }
}

// A negative advance marks a character not yet measured. Callers should read the returned
// reference at once: a later insertion into the hash can move entries outside the basic plane.
FontFace::Metrics& FontFace::lookup(char32_t character) {
    Metrics& metrics = character < 0x10000 ? basicPlane_[character] : otherPlanes_[character];
    if (metrics.advance < 0) {
        QChar chars[2];
        int length = 1;
        if (character < 0x10000) {
            chars[0] = QChar(char16_t(character));
        } else {
            // Qt takes UTF-16, so U+1F600 is passed as the pair D83D DE00; only the first glyph
            // returned is used.
            chars[0] = QChar(QChar::highSurrogate(character));
            chars[1] = QChar(QChar::lowSurrogate(character));
            length = 2;
        }
        quint32 glyphs[2] = {0, 0};
        int count = 2;
        design_.glyphIndexesForChars(chars, length, glyphs, &count);
        QPointF advance;
        design_.advancesForGlyphIndexes(glyphs, &advance, 1, QRawFont::UseDesignMetrics);
        metrics.glyph = glyphs[0];
        metrics.advance = float(advance.x());
    }
    return metrics;
}

float FontFace::advance(char32_t character) { return lookup(character).advance; }
quint32 FontFace::glyph(char32_t character) { return lookup(character).glyph; }

// A plain sum of advances, with a surrogate pair counted once: two characters of 1139 units give
// 2278.
double FontFace::widthUnits(QStringView text) {
    double width = 0;
    forEachCodePoint(text, [&](char32_t c, qsizetype, int) { width += lookup(c).advance; });
    return width;
}

// Map entries do not move on insertion, so a returned reference survives requests for other sizes.
const QRawFont& FontFace::rawFont(double pixelSize) {
    auto it = sized_.find(pixelSize);
    if (it == sized_.end()) {
        QRawFont sized = design_;
        sized.setPixelSize(pixelSize);
        it = sized_.emplace(pixelSize, sized).first;
    }
    return it->second;
}

// The registry is never destroyed, so no static destructor frees fonts after the application has
// gone; release() empties it instead.
FontRegistry& FontRegistry::registry() {
    static FontRegistry* registry = new FontRegistry();
    return *registry;
}

FontRegistry& FontRegistry::instance() {
    FontRegistry& fonts = registry();
    // Arranges the clean-up once. Undoing it clears the flag, so a later call arranges it again.
    if (!fonts.watched_) {
        fonts.watched_ = true;
        qAddPostRoutine(&FontRegistry::releaseAtExit);
        // In a host the faces, the fonts added to the host's font database
        // and the routine (code of this library) go with the module.
        application_changes::record("the report fonts", [] {
            qRemovePostRoutine(&FontRegistry::releaseAtExit);
            FontRegistry& fonts = registry();
            fonts.watched_ = false;
            fonts.release(true);
        });
    }
    return fonts;
}

void FontRegistry::releaseAtExit() {
    // Font engines must go before the application's font database does.
    registry().release(false);
}

// The ids are collected first because clearing the faces loses them, and the faces go before their
// fonts are removed from the database.
void FontRegistry::release(bool removeApplicationFonts) {
    std::vector<int> added;
    for (const auto& face : faces_)
        if (face->applicationFont() >= 0) added.push_back(face->applicationFont());
    faces_.clear();
    byPath_.clear();
    bySpec_.clear();
    if (removeApplicationFonts && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        for (int id : added) QFontDatabase::removeApplicationFont(id);
}

// Size and colour are not in the key, since a face serves every size: bold Arial gives "arial|b-".
// Specs that map to the same file share one face. If loading throws, neither table gains an entry,
// so the next request tries again.
int FontRegistry::faceIndex(const FontSpec& font) {
    const QString key = font.family.toLower() + QLatin1Char('|') + QLatin1Char(font.bold ? 'b' : '-') +
                        QLatin1Char(font.italic ? 'i' : '-');
    const auto known = bySpec_.constFind(key);
    if (known != bySpec_.constEnd()) return *known;
    const QString path = fontFileFor(font.family, font.bold, font.italic);
    int index = byPath_.value(path, -1);
    if (index < 0) {
        faces_.push_back(std::make_unique<FontFace>(path));
        index = int(faces_.size()) - 1;
        byPath_.insert(path, index);
    }
    bySpec_.insert(key, index);
    return index;
}

}  // namespace platform::report
