#pragma once
#include <QString>
#include <functional>
#include <memory>
#include <vector>

#include "platform/report/elements.h"

namespace platform::report {

enum class Orientation { Portrait, Landscape };

// Paper and margins in millimetres; the paper is given as it stands in portrait.
struct PageSetup {
    double paperWidthMm = 210.079;  // A4
    double paperHeightMm = 297.127;
    Orientation orientation = Orientation::Portrait;
    double marginLeftMm = 6.35;
    double marginTopMm = 6.35;
    double marginRightMm = 6.35;
    double marginBottomMm = 6.35;

    double pageWidthMm() const;  // as printed, orientation applied
    double pageHeightMm() const;
    double printableWidthMm() const { return pageWidthMm() - marginLeftMm - marginRightMm; }
    double printableHeightMm() const { return pageHeightMm() - marginTopMm - marginBottomMm; }
};

// A horizontal strip of the page holding elements positioned from its top-left
// corner. A band that grows with its content is as tall as its design height
// or its stretched memos, whichever is more.
class Band {
public:
    double heightMm = 0;
    bool growsWithContent = false;
    bool visible = true;

    Band() = default;
    Band(const Band&) = delete;
    Band& operator=(const Band&) = delete;

    template <class T>
    T& add(const QString& name = {}) {
        auto element = std::make_unique<T>();
        element->name = name;
        T& ref = *element;
        elements_.push_back(std::move(element));
        return ref;
    }
    const std::vector<std::unique_ptr<Element>>& elements() const { return elements_; }

private:
    std::vector<std::unique_ptr<Element>> elements_;
};

// Rows with the same value in breakColumn form one group. Its header prints
// before the first row, its footer after the last one (also for a group of one
// row). A group that keeps together starts on a new page when it does not fit
// in the rest of the page but fits on an empty one.
class Group {
public:
    Group(QString groupName, QString column) : name(std::move(groupName)), breakColumn(std::move(column)) {}
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    QString name;
    QString breakColumn;
    bool keepTogether = false;
    Band header;
    Band footer;
};

// What a report's files say about it (a PDF's document information).
struct DocumentInfo {
    QString title;  // empty: the document name
    QString subject;
    QString author;   // the person it is printed for
    QString creator;  // the program that made it, with its version
};

// A banded report: page header and footer on every page, groups from the
// outermost to the innermost, one detail band per row, a summary at the end.
class Report {
public:
    Report();
    Report(const Report&) = delete;
    Report& operator=(const Report&) = delete;

    PageSetup page;
    QString documentName = QStringLiteral("Report");
    DocumentInfo info;
    Band pageHeader;
    Band detail;
    Band summary;
    Band pageFooter;
    // Run each time the report is generated, before the first band: may change
    // texts, images and visibility of elements.
    std::function<void(Report&)> beforePrint;

    Group& addGroup(const QString& name, const QString& breakColumn);
    const std::vector<std::unique_ptr<Group>>& groups() const { return groups_; }
    Group* findGroup(const QString& name) const;

    // Every element of every band, in band order.
    std::vector<Element*> allElements() const;
    Element* findElement(const QString& name) const;
    // The element of that name and type; throws std::invalid_argument naming it
    // when there is none.
    template <class T>
    T& element(const QString& name) const {
        Element* found = findElement(name);
        if (found == nullptr || found->kind() != T::kKind) throwMissing(name);
        return static_cast<T&>(*found);
    }

private:
    [[noreturn]] static void throwMissing(const QString& name);
    std::vector<std::unique_ptr<Group>> groups_;
};

}  // namespace platform::report
