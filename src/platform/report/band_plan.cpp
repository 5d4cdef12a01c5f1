/*
 * Turns a report definition into a plan measured in micrometres, with column names, group names,
 * fonts and formats already resolved. planReport sets the page measures, then passes the bands
 * through one Planner, whose plan() converts each visible element. The Planner writes into the
 * same plan that planReport is filling, so sum and repeat slots of all the bands share one
 * numbering, while styles, formats and images are registered in the Document. A name that cannot
 * be resolved ends the work with an exception, and no plan is returned.
 */
#include "platform/report/band_plan.h"

#include <stdexcept>

#include "platform/report/font_face.h"

namespace platform::report {

namespace {

class Planner {
public:
    Planner(const Report& report, const DataPipeline& data, Document& document, ReportPlan& plan)
            : report_(report), data_(data), document_(document), plan_(plan) {}

    PlannedBand band(const Band& source) {
        PlannedBand band;
        band.height = toMicrometres(source.heightMm);
        band.grows = source.growsWithContent;
        band.visible = source.visible;
        for (const auto& element : source.elements()) {
            // A hidden element is dropped before plan() sees it, so it takes no slot and its
            // column name is never looked up. A hidden band, by contrast, still has its elements
            // resolved.
            if (!element->visible) continue;
            band.elements.push_back(plan(*element));
            if (band.elements.back().stretch) band.hasStretch = true;
        }
        return band;
    }

private:
    // Returns the position in report_.groups(), which is also the position in ReportPlan::groups
    // because planReport fills that in the same order. Searching the report rather than the plan
    // lets a page header name a group that has not been planned yet. An empty name gives -1; with
    // duplicate names the first one wins.
    int groupIndex(const QString& name, const QString& what) const {
        if (name.isEmpty()) return -1;
        const auto& groups = report_.groups();
        for (std::size_t i = 0; i < groups.size(); ++i)
            if (groups[i]->name.compare(name, Qt::CaseInsensitive) == 0) return int(i);
        throw std::invalid_argument("O grupo \"" + name.toStdString() + "\" citado por " + what.toStdString() +
                                    " não existe no relatório.");
    }

    void planText(const TextElement& source, PlannedElement& out) {
        FontRegistry& fonts = FontRegistry::instance();
        out.face = fonts.faceIndex(source.font);
        FontFace& face = fonts.face(out.face);
        out.pointSize = source.font.pointSize;
        out.style = document_.styleIndex(TextStyle{out.face, float(source.font.pointSize), source.font.color.rgba()});
        out.ascent = face.toMicrometres(face.ascentUnits(), out.pointSize);
        // Ascent and descent are added in font units and converted once, so the line height is not
        // a sum of two converted values.
        out.lineHeight = face.toMicrometres(face.ascentUnits() + face.descentUnits(), out.pointSize);
        out.alignment = source.alignment;
        out.autoSize = source.autoSize;
        out.format = ValueFormat(source.format);
        out.formatIndex = document_.formatIndex(source.format);
    }

    PlannedElement plan(const Element& source) {
        PlannedElement out;
        out.kind = source.kind();
        out.left = toMicrometres(source.box.left);
        out.top = toMicrometres(source.box.top);
        out.width = toMicrometres(source.box.width);
        out.height = toMicrometres(source.box.height);
        const QString what = QStringLiteral("\"%1\"").arg(source.name);
        switch (source.kind()) {
            case Element::Kind::Label: {
                const auto& label = static_cast<const Label&>(source);
                planText(label, out);
                out.text = label.text;
                break;
            }
            case Element::Kind::DataField: {
                const auto& field = static_cast<const DataField&>(source);
                planText(field, out);
                out.column = data_.requireColumn(field.column);
                if (field.suppressRepeated) {
                    // The size before the push is the index the new entry will have: with two
                    // repeats already planned, this field gets slot 2. Slots are indexes, not
                    // pointers, so they stay valid when the vector grows or the plan is moved.
                    out.slot = int(plan_.repeats.size());
                    plan_.repeats.push_back({field.reprintOnNewPage, groupIndex(field.reprintAfterGroup, what)});
                }
                break;
            }
            case Element::Kind::Sum: {
                const auto& sum = static_cast<const SumField&>(source);
                planText(sum, out);
                out.column = data_.requireColumn(sum.column);
                // For a sum the slot points into sums, not repeats, so a slot means something only
                // together with the element's kind.
                out.slot = int(plan_.sums.size());
                plan_.sums.push_back({out.column, groupIndex(sum.resetGroup, what)});
                break;
            }
            case Element::Kind::SystemVariable: {
                const auto& variable = static_cast<const SystemVariable&>(source);
                planText(variable, out);
                out.variable = variable.variable;
                break;
            }
            case Element::Kind::Memo: {
                const auto& memo = static_cast<const Memo&>(source);
                planText(memo, out);
                out.text = memo.text;
                // A memo without a column keeps -1 and relies on its fixed text; a column that is
                // named must exist.
                out.column = memo.column.isEmpty() ? -1 : data_.requireColumn(memo.column);
                out.stretch = memo.stretch;
                break;
            }
            case Element::Kind::Line: {
                const auto& line = static_cast<const Line&>(source);
                // The thickness replaces the box's size across the line's direction, and the box
                // keeps only its length. At least 1 micrometre is kept so that a zero weight does
                // not give a shape with no extent.
                const Micrometres weight = std::max<Micrometres>(1, pointsToMicrometres(line.weightPoints));
                if (line.orientation == Line::Orientation::Horizontal) out.height = weight;
                else out.width = weight;
                out.color = line.color.rgba();
                break;
            }
            case Element::Kind::FilledRect:
                out.color = static_cast<const FilledRect&>(source).fill.rgba();
                break;
            case Element::Kind::Image: {
                const auto& image = static_cast<const ImageElement&>(source);
                // A null image is not registered: the index stays -1 and imageSize stays invalid,
                // but the element remains in the band.
                if (!image.image.isNull()) {
                    out.image = document_.imageIndex(image.image);
                    out.imageSize = image.image.size();
                }
                out.keepAspectRatio = image.keepAspectRatio;
                out.center = image.center;
                break;
            }
        }
        return out;
    }

    const Report& report_;
    const DataPipeline& data_;
    Document& document_;
    ReportPlan& plan_;
};

}  // namespace

ReportPlan planReport(const Report& report, const DataPipeline& data, Document& document) {
    ReportPlan plan;
    // The plan keeps only a pointer, so the document must outlive it.
    plan.document = &document;
    plan.marginLeft = toMicrometres(report.page.marginLeftMm);
    plan.marginTop = toMicrometres(report.page.marginTopMm);
    plan.printableWidth = toMicrometres(report.page.printableWidthMm());
    plan.printableHeight = toMicrometres(report.page.printableHeightMm());
    // Checked before any band is planned, so a page without room fails before anything is added to
    // the document.
    if (plan.printableWidth <= 0 || plan.printableHeight <= 0)
        throw std::invalid_argument("As margens do relatório não deixam espaço para imprimir.");
    // The planner holds a reference to the local plan, and each band() call below may append to
    // its sums and repeats. The order of these calls therefore decides the slot numbers: page
    // header, page footer, each group's header and footer, detail, summary.
    Planner planner(report, data, document, plan);
    plan.pageHeader = planner.band(report.pageHeader);
    plan.pageFooter = planner.band(report.pageFooter);
    for (const auto& group : report.groups()) {
        PlannedGroup planned;
        planned.name = group->name;
        planned.column = data.requireColumn(group->breakColumn);
        planned.keepTogether = group->keepTogether;
        planned.header = planner.band(group->header);
        planned.footer = planner.band(group->footer);
        plan.groups.push_back(std::move(planned));
    }
    plan.detail = planner.band(report.detail);
    plan.summary = planner.band(report.summary);
    return plan;
}

}  // namespace platform::report
