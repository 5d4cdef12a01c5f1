#pragma once
#include <QString>
#include <optional>
#include <vector>

#include "platform/report/band_plan.h"
#include "platform/report/display_list.h"
#include "platform/report/figure_fit.h"
#include "platform/report/run_state.h"

namespace platform::report {

// One band laid out for one row, positions relative to the band's top-left
// corner, each item with the vertical extent it occupies (for splitting a band
// taller than a page). Reused from band to band.
struct BandContent {
    struct Item {
        enum class Type : std::uint8_t { Text, Shape, Variable };
        Type type;
        std::uint32_t index;  // into texts, shapes or variables
        Micrometres top, bottom;
    };
    std::vector<TextRun> texts;  // offsets into characters
    std::vector<Shape> shapes;
    std::vector<PageVariable> variables;
    std::vector<Item> items;
    QString characters;
    Micrometres height = 0;

    void clear();
    // Copies the items whose top lies in [from, to) onto the page, moved by
    // (dx, dy - from).
    void copyTo(Page& page, Micrometres from, Micrometres to, Micrometres dx, Micrometres dy) const;
};

class BandLayouter {
public:
    BandLayouter(const ReportPlan& plan, const FormatSymbols& symbols) : plan_(plan), symbols_(symbols) {}

    // The band's height for this row: its design height, or more when it grows
    // with stretched memos.
    Micrometres measure(const PlannedBand& band, const Row& row);
    // Lays the band out for the row; updates repeated-value state.
    // `height` is the band's measured height when the caller has it already.
    void layout(const PlannedBand& band, const Row& row, RunState& state, BandContent& out,
                std::optional<Micrometres> height = std::nullopt);

private:
    QString memoText(const PlannedElement& element, const Row& row) const;
    QString elementText(const PlannedElement& element, const Row& row, RunState& state, bool& print);
    void addText(const PlannedElement& element, const QString& text, BandContent& out);
    void addMemo(const PlannedElement& element, const QString& text, Micrometres bandBottom, BandContent& out);
    void addShape(const PlannedElement& element, BandContent& out);
    void addVariable(const PlannedElement& element, BandContent& out);

    const ReportPlan& plan_;
    const FormatSymbols& symbols_;
    std::vector<WideFigure> wideFigures_;  // of the band being laid out
};

}  // namespace platform::report
