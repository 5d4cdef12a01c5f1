#pragma once
#include <QStringView>

#include "platform/report/display_list.h"

namespace platform::report {

// What a page is drawn with: the page walk hands each item of a display list
// to one of these in drawing order (shapes, then texts, then page variables).
// Painting on the screen, printers and images is one implementation; the PDF
// writer is another.
class PageDevice {
public:
    virtual ~PageDevice() = default;

    virtual void text(const TextRun& run, QStringView characters) = 0;
    virtual void line(const Shape& line) = 0;
    virtual void rectangle(const Shape& rectangle) = 0;
    virtual void image(const Shape& image) = 0;
    // A value the page shows that is known only with the whole report.
    virtual void variable(const PageVariable& variable) = 0;
};

// Hands every item of the page to the device.
void walkPage(const Page& page, PageDevice& device);

// Where a text of the given width starts in a box.
inline Micrometres alignedLeft(Micrometres left, Micrometres boxWidth, Micrometres textWidth, Alignment alignment) {
    switch (alignment) {
        case Alignment::Right:
            return left + boxWidth - textWidth;
        case Alignment::Center:
            return left + (boxWidth - textWidth) / 2;
        case Alignment::Left:
            break;
    }
    return left;
}

}  // namespace platform::report
