#pragma once
#include <QString>
#include <vector>

#include "platform/report/data_pipeline.h"
#include "platform/report/document.h"
#include "platform/report/report.h"
#include "platform/report/value_format.h"

namespace platform::report {

// A report element resolved for one run: micrometres, style and column indexes,
// parsed format. Built once per generation, after the before-print hook.
struct PlannedElement {
    Element::Kind kind;
    Micrometres left = 0, top = 0, width = 0, height = 0;
    // text elements
    int style = -1;
    int face = -1;
    double pointSize = 0;
    Micrometres ascent = 0;
    Micrometres lineHeight = 0;
    Alignment alignment = Alignment::Left;
    bool autoSize = false;
    ValueFormat format;
    int formatIndex = 0;
    QString text;     // label and fixed memo text
    int column = -1;  // data field, sum, memo
    int slot = -1;    // sum or repeated-value slot
    SystemVariable::Variable variable = SystemVariable::Variable::PageNumber;
    bool stretch = false;
    // line, rectangle, image
    QRgb color = 0xff000000;
    int image = -1;
    bool keepAspectRatio = false;
    bool center = true;
    QSize imageSize;
};

struct PlannedBand {
    Micrometres height = 0;
    bool grows = false;
    bool visible = true;
    bool hasStretch = false;  // some memo may make it taller than its height
    std::vector<PlannedElement> elements;
    bool empty() const { return !visible || (height <= 0 && elements.empty()); }
};

struct PlannedGroup {
    QString name;
    int column = -1;
    bool keepTogether = false;
    PlannedBand header;
    PlannedBand footer;
};

struct SumSlot {
    int column;
    int resetGroup;  // -1: the whole report
};

struct RepeatSlot {
    bool reprintOnNewPage;
    int reprintAfterGroup;  // -1: none
};

struct ReportPlan {
    Micrometres marginLeft = 0, marginTop = 0;
    Micrometres printableWidth = 0, printableHeight = 0;
    PlannedBand pageHeader, detail, summary, pageFooter;
    std::vector<PlannedGroup> groups;  // outermost first
    std::vector<SumSlot> sums;
    std::vector<RepeatSlot> repeats;
    Document* document = nullptr;  // the styles a text printed smaller adds to
};

// Resolves the report against the pipeline's columns. Throws
// std::invalid_argument for an unknown column or group name.
ReportPlan planReport(const Report& report, const DataPipeline& data, Document& document);

}  // namespace platform::report
