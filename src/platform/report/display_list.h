#pragma once
#include <QRgb>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <vector>

#include "platform/report/elements.h"
#include "platform/report/units.h"

namespace platform::report {

// Font face, size and colour of a text run; runs refer to it by index.
struct TextStyle {
    int face = 0;
    float pointSize = 10;
    QRgb color = 0xff000000;
    bool operator==(const TextStyle&) const = default;
};

// One line of text starting at (x, baseline), in micrometres from the paper's
// top-left corner; its characters are page.characters[offset, offset + length).
struct TextRun {
    Micrometres x;
    Micrometres baseline;
    std::uint32_t offset;
    std::uint16_t length;
    std::uint16_t style;
};

// A line (a stroke filling the box), a filled rectangle or an image drawn into
// the box.
struct Shape {
    enum class Kind : std::uint8_t { Line, Rect, Image };
    Kind kind;
    Micrometres x, y, width, height;
    QRgb color;
    std::int32_t image;  // Image: index into the document's images
};

// A value known only once the whole report is laid out (the total page count),
// written into its box when the page is painted.
struct PageVariable {
    Micrometres left, baseline, width;
    std::uint16_t style;
    std::uint16_t format;  // index into the document's formats
    Alignment alignment;
    bool clip;
};

// The display list of one page: compact, no per-item objects.
struct Page {
    std::vector<TextRun> texts;
    std::vector<Shape> shapes;
    std::vector<PageVariable> variables;
    QString characters;

    QStringView text(const TextRun& run) const { return QStringView(characters).mid(run.offset, run.length); }
    void compact();
};

}  // namespace platform::report
