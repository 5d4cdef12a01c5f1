/*
 * Feeds a page's display list to a device group by group, keeping the stored order within each. On
 * a device that paints at once, later groups land on top, so text is not hidden by fills.
 */
#include "platform/report/page_device.h"

namespace platform::report {

void walkPage(const Page& page, PageDevice& device) {
    for (const Shape& shape : page.shapes) {
        switch (shape.kind) {
            case Shape::Kind::Line:
                device.line(shape);
                break;
            case Shape::Kind::Rect:
                device.rectangle(shape);
                break;
            case Shape::Kind::Image:
                device.image(shape);
                break;
        }
    }
    for (const TextRun& run : page.texts) device.text(run, page.text(run));
    for (const PageVariable& variable : page.variables) device.variable(variable);
}

}  // namespace platform::report
