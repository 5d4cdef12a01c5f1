#pragma once
#include <QString>
#include <QStringView>
#include <vector>

#include "platform/report/font_face.h"

namespace platform::report {

struct TextSpan {
    qsizetype start = 0;
    qsizetype length = 0;
};

// Line breaks of a memo: "\r\n" and "\r" become "\n", tabs spaces.
QString normalizeMemoText(const QString& text);
// One printed line: line breaks and tabs become spaces.
QString normalizeLineText(const QString& text);

// Splits text (already normalized) into lines no wider than maxWidthUnits (font
// units): at "\n", and at the last space that lets a line fit; a word wider
// than a line is split between characters. Empty lines are kept; the spaces at
// a wrap are dropped.
std::vector<TextSpan> wrapText(QStringView text, FontFace& face, double maxWidthUnits);

// The characters of a text starting at startUnits (from the box's left edge)
// whose middle lies inside a box boxWidthUnits wide (a character mostly inside
// is printed whole, one mostly outside is left out), and where the first of
// them starts.
struct ClippedText {
    TextSpan span;
    double startUnits = 0;
};
ClippedText clipToBox(QStringView text, FontFace& face, double startUnits, double boxWidthUnits);

}  // namespace platform::report
