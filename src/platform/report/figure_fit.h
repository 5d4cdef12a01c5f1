#pragma once
#include <QString>
#include <QStringView>
#include <vector>

#include "platform/report/band_plan.h"

namespace platform::report {

struct BandContent;

// A figure is the text of a number, a date or a time: digits with the signs,
// separators and punctuation such values are written with, and at least one
// digit. A figure never loses a character to its box.
bool isFigureText(QStringView text);

// Where a figure wider than its box prints, given the room free of other
// elements around it on its line: it grows from the box towards its free side
// (to the left when right-aligned, to the right when left-aligned, both ways
// when centred); where that room is too small, it prints in the size that fits
// it, on the same baseline.
struct FigurePlacement {
    Micrometres left = 0;  // of the text
    double scale = 1;      // of the font size
};
FigurePlacement placeFigure(Micrometres textWidth, Micrometres boxLeft, Micrometres boxWidth, Alignment alignment,
                            Micrometres freeLeft, Micrometres freeRight);

// A figure that did not fit its box, set aside until every other element of
// the band is laid out.
struct WideFigure {
    const PlannedElement* element;
    QString text;
    Micrometres width;
};

// Adds the set-aside figures to the band's content, each placed by
// placeFigure() in the room that the band's other texts, lines and images
// leave on its line, and within the band's width.
void addWideFigures(const std::vector<WideFigure>& figures, const PlannedBand& band, const ReportPlan& plan,
                    BandContent& out);

}  // namespace platform::report
