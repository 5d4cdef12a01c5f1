/*
 * Keeps the groups in the order they were added, outermost first, and finds groups and elements by
 * name without regard to case. Element lookups walk a list built afresh from the bands, so
 * additions are seen at once.
 */
#include "platform/report/report.h"

#include <stdexcept>

namespace platform::report {

double PageSetup::pageWidthMm() const { return orientation == Orientation::Portrait ? paperWidthMm : paperHeightMm; }
double PageSetup::pageHeightMm() const { return orientation == Orientation::Portrait ? paperHeightMm : paperWidthMm; }

Report::Report() {
    pageHeader.growsWithContent = true;
    detail.growsWithContent = true;
    summary.growsWithContent = true;
}

Group& Report::addGroup(const QString& name, const QString& breakColumn) {
    // Each group is allocated by itself, so the returned reference stays valid when more are
    // added.
    groups_.push_back(std::make_unique<Group>(name, breakColumn));
    return *groups_.back();
}

Group* Report::findGroup(const QString& name) const {
    for (const auto& group : groups_)
        if (group->name.compare(name, Qt::CaseInsensitive) == 0) return group.get();
    return nullptr;
}

std::vector<Element*> Report::allElements() const {
    std::vector<Element*> all;
    auto collect = [&all](const Band& band) {
        for (const auto& element : band.elements()) all.push_back(element.get());
    };
    collect(pageHeader);
    for (const auto& group : groups_) collect(group->header);
    collect(detail);
    // Footers run from the innermost group outwards, mirroring the headers: A, B, detail, B, A.
    for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) collect((*it)->footer);
    collect(summary);
    collect(pageFooter);
    return all;
}

Element* Report::findElement(const QString& name) const {
    // Elements may be unnamed, and an empty name must not find one of them.
    if (name.isEmpty()) return nullptr;
    for (Element* element : allElements())
        if (element->name.compare(name, Qt::CaseInsensitive) == 0) return element;
    return nullptr;
}

void Report::throwMissing(const QString& name) {
    throw std::invalid_argument("O relatório não tem o elemento \"" + name.toStdString() + "\" do tipo pedido.");
}

}  // namespace platform::report
