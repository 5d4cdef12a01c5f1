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

FontFace::FontFace(const QString& filePath) : m_path(filePath), m_basicPlane(0x10000) {
    requireGuiApplication();
    m_applicationFont = QFontDatabase::addApplicationFont(filePath);
    const QStringList families =
        m_applicationFont < 0 ? QStringList() : QFontDatabase::applicationFontFamilies(m_applicationFont);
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
    m_design = QRawFont::fromFont(font);
    if (!m_design.isValid() || m_design.fontTable("head") != fromFile.fontTable("head")) {
        qWarning("platform::report: the font database gave another face for %s; using it",
                 qPrintable(filePath));
        if (!m_design.isValid())
            throw std::runtime_error("Não foi possível carregar a fonte " + filePath.toStdString() + ".");
    }
    m_unitsPerEm = m_design.unitsPerEm();
    m_design.setPixelSize(m_unitsPerEm);
    const QByteArray os2 = m_design.fontTable("OS/2");
    m_ascent = readUInt16(os2, 74);
    m_descent = readUInt16(os2, 76);
    if (m_ascent <= 0) {
        m_ascent = m_design.ascent();
        m_descent = m_design.descent();
    }
}

FontFace::Metrics& FontFace::lookup(char32_t character) {
    Metrics& metrics = character < 0x10000 ? m_basicPlane[character] : m_otherPlanes[character];
    if (metrics.advance < 0) {
        QChar chars[2];
        int length = 1;
        if (character < 0x10000) {
            chars[0] = QChar(char16_t(character));
        } else {
            chars[0] = QChar(QChar::highSurrogate(character));
            chars[1] = QChar(QChar::lowSurrogate(character));
            length = 2;
        }
        quint32 glyphs[2] = {0, 0};
        int count = 2;
        m_design.glyphIndexesForChars(chars, length, glyphs, &count);
        QPointF advance;
        m_design.advancesForGlyphIndexes(glyphs, &advance, 1, QRawFont::UseDesignMetrics);
        metrics.glyph = glyphs[0];
        metrics.advance = float(advance.x());
    }
    return metrics;
}

float FontFace::advance(char32_t character) { return lookup(character).advance; }
quint32 FontFace::glyph(char32_t character) { return lookup(character).glyph; }

double FontFace::widthUnits(QStringView text) {
    double width = 0;
    forEachCodePoint(text, [&](char32_t c, qsizetype, int) { width += lookup(c).advance; });
    return width;
}

const QRawFont& FontFace::rawFont(double pixelSize) {
    auto it = m_sized.find(pixelSize);
    if (it == m_sized.end()) {
        QRawFont sized = m_design;
        sized.setPixelSize(pixelSize);
        it = m_sized.emplace(pixelSize, sized).first;
    }
    return it->second;
}

FontRegistry& FontRegistry::registry() {
    static FontRegistry* registry = new FontRegistry();
    return *registry;
}

FontRegistry& FontRegistry::instance() {
    FontRegistry& fonts = registry();
    if (!fonts.m_watched) {
        fonts.m_watched = true;
        qAddPostRoutine(&FontRegistry::releaseAtExit);
        // In a host the faces, the fonts added to the host's font database
        // and the routine (code of this library) go with the module.
        application_changes::record("the report fonts", [] {
            qRemovePostRoutine(&FontRegistry::releaseAtExit);
            FontRegistry& fonts = registry();
            fonts.m_watched = false;
            fonts.release(true);
        });
    }
    return fonts;
}

void FontRegistry::releaseAtExit() {
    // Font engines must go before the application's font database does.
    registry().release(false);
}

void FontRegistry::release(bool removeApplicationFonts) {
    std::vector<int> added;
    for (const auto& face : m_faces)
        if (face->applicationFont() >= 0) added.push_back(face->applicationFont());
    m_faces.clear();
    m_byPath.clear();
    m_bySpec.clear();
    if (removeApplicationFonts && qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        for (int id : added) QFontDatabase::removeApplicationFont(id);
}

int FontRegistry::faceIndex(const FontSpec& font) {
    const QString key = font.family.toLower() + QLatin1Char('|') + QLatin1Char(font.bold ? 'b' : '-') +
                        QLatin1Char(font.italic ? 'i' : '-');
    const auto known = m_bySpec.constFind(key);
    if (known != m_bySpec.constEnd()) return *known;
    const QString path = fontFileFor(font.family, font.bold, font.italic);
    int index = m_byPath.value(path, -1);
    if (index < 0) {
        m_faces.push_back(std::make_unique<FontFace>(path));
        index = int(m_faces.size()) - 1;
        m_byPath.insert(path, index);
    }
    m_bySpec.insert(key, index);
    return index;
}

}  // namespace platform::report
