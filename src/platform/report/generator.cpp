/*
 * Turns the rows of a data pipeline into finished pages. Each step takes one row, closes and opens
 * the groups whose key changed, and places the detail band; place() starts a new page when a band
 * does not fit. Rows read ahead to measure a group wait in a queue that later steps consume, so
 * the pipeline is walked only once. When the rows run out, finish() closes the open groups, places
 * the summary and completes the document. Generator is a thin shell that owns the Pagination
 * object and forwards to it.
 */
#include "platform/report/generator.h"

#include <deque>
#include <limits>

#include "platform/report/band_layout.h"
#include "platform/report/band_plan.h"
#include "platform/report/run_state.h"

namespace platform::report {

namespace {
// Passed to copyTo as the lower end of the range when the content is not to be cut.
constexpr Micrometres kEverything = std::numeric_limits<Micrometres>::max();
// Rows looked ahead to measure a group that keeps together; a group longer
// than this cannot fit on a page anyway.
constexpr std::size_t kMaxLookaheadRows = 20000;
}  // namespace

// The walk over the rows and the flow of bands onto pages.
class Generator::Pagination {
public:
    Pagination(Report& report, DataPipeline& data, GenerationOptions options);

    bool advance(int pages);
    bool isFinished() const { return phase_ == Phase::Done; }
    std::shared_ptr<const Document> document() const { return document_; }
    void releasePage(int index) { document_->releasePage(index); }

private:
    // advance() works only in Rows; the other three are final. isFinished() is true for Done
    // alone, not for a cancelled or failed run.
    enum class Phase { Rows, Done, Cancelled, Failed };

    // rows
    bool fetch(std::size_t index);
    int breakLevel(const Row& a, const Row& b) const;
    // pages
    void ensurePage(const Row& context);
    void startPage(const Row& context);
    void finishPage(const Row& context);
    void newPage(const Row& context);
    void place(const PlannedBand& band, const Row& row);
    void splitAcrossPages(Micrometres height, const Row& row);
    // groups
    void openGroups(int from, const Row& row);
    void closeGroups(int from, const Row& row);
    Micrometres groupExtent(int group, Micrometres limit);
    // the walk
    void step();
    void finish();

    DataPipeline& data_;
    GenerationOptions options_;
    FormatSymbols symbols_;
    std::shared_ptr<Document> document_;
    // Declared before layouter_, as symbols_ is, because members are constructed in this order and
    // layouter_ receives both.
    ReportPlan plan_;
    BandLayouter layouter_;
    RunState state_;
    // Kept apart from pageContent_ because splitAcrossPages is still copying from it when newPage
    // lays out a footer and the next header.
    BandContent content_;      // body bands
    BandContent pageContent_;  // page header and footer

    std::deque<Row> rows_;  // the current row first, then rows read ahead
    bool started_ = false;
    bool exhausted_ = false;
    // The last row placed. Group footers print with it, since by then the current row already
    // belongs to the next group.
    Row previous_;
    bool hasPrevious_ = false;

    // Null until ensurePage, and again after finishPage has moved it into the document.
    std::unique_ptr<Page> page_;
    // Next free position. This and the two body limits are measured from the top margin, which is
    // added only when content is copied to the page.
    Micrometres y_ = 0;
    Micrometres bodyTop_ = 0;
    Micrometres bodyBottom_ = 0;
    // False while the page holds at most its header. A band is then never sent to a new page,
    // which would offer no more room.
    bool pageHasBody_ = false;
    Phase phase_ = Phase::Rows;
};

Generator::Pagination::Pagination(Report& report, DataPipeline& data, GenerationOptions options)
        : data_(data), options_(std::move(options)), layouter_(plan_, symbols_) {
    // Runs first, so that what the hook changes in the report reaches the document and the plan
    // built below.
    if (report.beforePrint) report.beforePrint(report);
    symbols_ = FormatSymbols::fromProcessSettings();
    document_ = std::make_shared<Document>(report.page, report.documentName, symbols_);
    plan_ = planReport(report, data, *document_);
    state_.printDateTime = options_.printDateTime.isValid() ? options_.printDateTime : QDateTime::currentDateTime();
    document_->setInfo(report.info, state_.printDateTime);
    state_.sums.resize(plan_.sums.size());
    state_.repeats.resize(plan_.repeats.size());
}

// Makes rows_[index] available, reading only as many rows as are missing; false means the data
// ends before it. After the first failed read the pipeline is not asked again.
bool Generator::Pagination::fetch(std::size_t index) {
    while (rows_.size() <= index && !exhausted_) {
        const bool found = started_ ? data_.next() : data_.first();
        started_ = true;
        if (!found) {
            exhausted_ = true;
            break;
        }
        Row row(std::size_t(data_.columnCount()));
        // The values are copied out because the pipeline moves on while earlier rows are still
        // waiting in the queue.
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = data_.value(int(c));
        rows_.push_back(std::move(row));
    }
    return index < rows_.size();
}

// Returns the outermost group whose key differs, or -1 if none does. With groups on state and
// city, a new state gives 0 even when the city name is the same, so the city group is restarted
// too.
int Generator::Pagination::breakLevel(const Row& a, const Row& b) const {
    for (std::size_t g = 0; g < plan_.groups.size(); ++g) {
        const auto column = std::size_t(plan_.groups[g].column);
        if (!sameValue(a[column], b[column])) return int(g);
    }
    return -1;
}

void Generator::Pagination::ensurePage(const Row& context) {
    if (!page_) startPage(context);
}

void Generator::Pagination::startPage(const Row& context) {
    page_ = std::make_unique<Page>();
    state_.startPage(plan_);
    if (options_.status) options_.status(QStringLiteral("Gerando página %1...").arg(state_.pageNumber));
    y_ = 0;
    if (!plan_.pageHeader.empty()) {
        layouter_.layout(plan_.pageHeader, context, state_, pageContent_);
        pageContent_.copyTo(*page_, 0, kEverything, plan_.marginLeft, plan_.marginTop);
        y_ = pageContent_.height;
    }
    bodyTop_ = y_;
    // With a printable height of 277000, a header of 20000 and a footer of 10000, the body runs
    // from 20000 to 267000.
    bodyBottom_ = plan_.printableHeight - (plan_.pageFooter.empty() ? 0 : plan_.pageFooter.height);
    if (bodyBottom_ <= bodyTop_)
        throw std::invalid_argument("O cabeçalho e o rodapé da página não deixam espaço para as linhas do relatório.");
    pageHasBody_ = false;
}

void Generator::Pagination::finishPage(const Row& context) {
    if (!plan_.pageFooter.empty()) {
        layouter_.layout(plan_.pageFooter, context, state_, pageContent_);
        pageContent_.copyTo(*page_, 0, kEverything, plan_.marginLeft,
                            plan_.marginTop + plan_.printableHeight - plan_.pageFooter.height);
    }
    // Read before appending, so it is the zero-based index the finished page is about to get.
    const int index = document_->pageCount();
    document_->appendPage(std::move(page_));
    if (options_.pageReady) options_.pageReady(index);
}

void Generator::Pagination::newPage(const Row& context) {
    finishPage(context);
    startPage(context);
}

void Generator::Pagination::place(const PlannedBand& band, const Row& row) {
    if (band.empty()) return;
    const Micrometres height = layouter_.measure(band, row);
    ensurePage(row);
    // Moving on helps only if something already stands on this page. A band still too tall for the
    // fresh page falls through to splitAcrossPages.
    if (pageHasBody_ && y_ + height > bodyBottom_) newPage(row);
    // Laid out after the page is chosen, so repeated values know about a new page.
    layouter_.layout(band, row, state_, content_, height);
    if (y_ + height <= bodyBottom_) {
        content_.copyTo(*page_, 0, kEverything, plan_.marginLeft, plan_.marginTop + y_);
        y_ += height;
        pageHasBody_ = true;
        return;
    }
    splitAcrossPages(height, row);
}

// A band taller than an empty page: its items continue on the next pages,
// cut above the first item that does not fit.
void Generator::Pagination::splitAcrossPages(Micrometres height, const Row& row) {
    // Example with 100 of body space and items at 0-60, 60-90 and 90-130: the last one crosses
    // 100, so the first cut is at 90. The next page starts at offset 90, everything left fits, and
    // y_ advances by 40.
    Micrometres offset = 0;
    for (;;) {
        const Micrometres chunkEnd = offset + (bodyBottom_ - y_);
        Micrometres cut = height;
        for (const BandContent::Item& item : content_.items)
            if (item.top >= offset && item.bottom > chunkEnd) cut = std::min(cut, item.top);
        // The item starting at the offset is itself too tall. Cutting at the next item's top, or
        // at the band's end, keeps cut above offset, so the loop moves forward each time.
        if (cut <= offset) {  // an item taller than the space goes alone, cut by the page
            cut = height;
            for (const BandContent::Item& item : content_.items)
                if (item.top > offset) cut = std::min(cut, item.top);
        }
        const bool last = cut >= height;
        content_.copyTo(*page_, offset, last ? kEverything : cut, plan_.marginLeft, plan_.marginTop + y_);
        pageHasBody_ = true;
        if (last) {
            // Clamped because an item cut by the page can be taller than the space it was given.
            y_ = std::min(bodyBottom_, y_ + (height - offset));
            return;
        }
        newPage(row);
        offset = cut;
    }
}

void Generator::Pagination::openGroups(int from, const Row& row) {
    const int count = int(plan_.groups.size());
    // On a page without body content a break would gain nothing, so no measuring or reading ahead
    // is done.
    if (pageHasBody_ && from < count) {
        const Micrometres bodyHeight = bodyBottom_ - bodyTop_;
        Micrometres headers = 0;
        int keep = -1;
        // Finds the outermost opening group that keeps together, and sums the headers that will
        // print above it.
        for (int g = from; g < count; ++g) {
            if (plan_.groups[std::size_t(g)].keepTogether) {
                keep = g;
                break;
            }
            headers += layouter_.measure(plan_.groups[std::size_t(g)].header, row);
        }
        bool decided = false;
        if (keep >= 0) {
            const Micrometres extent = groupExtent(keep, bodyHeight - headers);
            if (headers + extent <= bodyHeight) {
                // With a body of 0 to 200, headers of 10 and an extent of 80, a group starting at
                // 120 would end at 210 and moves to a new page; one starting at 100 ends at 190
                // and stays.
                if (y_ + headers + extent > bodyBottom_) newPage(row);
                decided = true;
            }
        }
        if (!decided) {
            // Too long to keep together: at least the headers stay with a first line.
            Micrometres first = layouter_.measure(plan_.detail, row);
            for (int g = from; g < count; ++g) first += layouter_.measure(plan_.groups[std::size_t(g)].header, row);
            if (first <= bodyHeight && y_ + first > bodyBottom_) newPage(row);
        }
    }
    for (int g = from; g < count; ++g) {
        // Each group is started before its header is placed, so the header is laid out with the
        // new group's state.
        state_.startGroup(plan_, g);
        place(plan_.groups[std::size_t(g)].header, row);
    }
}

void Generator::Pagination::closeGroups(int from, const Row& row) {
    // Innermost footer first, the reverse of the order in which headers are placed.
    for (int g = int(plan_.groups.size()) - 1; g >= from; --g) place(plan_.groups[std::size_t(g)].footer, row);
}

// Height of the group starting at the current row, with its inner groups,
// details and footer; stops counting once past `limit`.
Micrometres Generator::Pagination::groupExtent(int group, Micrometres limit) {
    const int count = int(plan_.groups.size());
    auto footers = [&](int from, const Row& row) {
        Micrometres h = 0;
        for (int g = count - 1; g >= from; --g) h += layouter_.measure(plan_.groups[std::size_t(g)].footer, row);
        return h;
    };
    Micrometres height = 0;
    for (int g = group; g < count; ++g) height += layouter_.measure(plan_.groups[std::size_t(g)].header, rows_[0]);
    for (std::size_t i = 0;; ++i) {
        // This reference stays valid across fetch, because appending to a std::deque does not move
        // its elements.
        const Row& row = rows_[i];
        height += layouter_.measure(plan_.detail, row);
        // Returns at least limit + 1, so the caller sees "does not fit" even when the row cap, not
        // the height, ended the count.
        if (height > limit || i >= kMaxLookaheadRows) return std::max(height, limit + 1);
        if (!fetch(i + 1)) return height + footers(group, row);
        const Row& next = rows_[i + 1];
        const int level = breakLevel(row, next);
        // A change at this group's level or further out ends it, and only then do its own footer
        // and those inside it count.
        if (level >= 0 && level <= group) return height + footers(group, row);
        if (level > group) {
            // An inner group changed: its footers print with the old row, and the headers that
            // follow with the new one.
            height += footers(level, row);
            for (int g = level; g < count; ++g) height += layouter_.measure(plan_.groups[std::size_t(g)].header, next);
        }
    }
}

void Generator::Pagination::step() {
    if (options_.cancelRequested && options_.cancelRequested()) {
        phase_ = Phase::Cancelled;
        throw GenerationCancelled();
    }
    if (!fetch(0)) {
        finish();
        return;
    }
    const Row& row = rows_.front();
    if (!hasPrevious_) {
        ensurePage(row);
        openGroups(0, row);
    } else {
        const int level = breakLevel(previous_, row);
        if (level >= 0) {
            closeGroups(level, previous_);
            openGroups(level, row);
        }
    }
    // Comes after the group change, so the old group's footers are laid out before the new row
    // enters state_.
    state_.addRow(plan_, row);
    place(plan_.detail, row);
    // Must come last: row refers to this element and may not be used after the move.
    previous_ = std::move(rows_.front());
    rows_.pop_front();
    hasPrevious_ = true;
}

void Generator::Pagination::finish() {
    // Without data, a row of default cells stands in, so an empty report still gets one page with
    // header, summary and footer.
    const Row context = hasPrevious_ ? previous_ : Row(std::size_t(data_.columnCount()));
    if (hasPrevious_) closeGroups(0, context);
    ensurePage(context);
    place(plan_.summary, context);
    finishPage(context);
    document_->markComplete();
    phase_ = Phase::Done;
}

bool Generator::Pagination::advance(int pages) {
    if (phase_ != Phase::Rows) return false;
    // A single step can complete several pages when a band is split, so the count may go past this
    // target.
    const int target = document_->pageCount() + std::max(1, pages);
    try {
        while (phase_ == Phase::Rows && document_->pageCount() < target) step();
    } catch (const GenerationCancelled&) {
        throw;
    } catch (...) {
        phase_ = Phase::Failed;
        throw;
    }
    return phase_ == Phase::Rows;
}

Generator::Generator(Report& report, DataPipeline& data, GenerationOptions options)
        : pagination_(std::make_unique<Pagination>(report, data, std::move(options))) {}

// Defined here because unique_ptr needs the complete Pagination type to destroy it.
Generator::~Generator() = default;

bool Generator::advance(int pages) { return pagination_->advance(pages); }

void Generator::run() {
    // Half the maximum, so that adding the current page count in advance() does not overflow int.
    while (pagination_->advance(std::numeric_limits<int>::max() / 2)) {}
}

bool Generator::isFinished() const { return pagination_->isFinished(); }

std::shared_ptr<const Document> Generator::document() const { return pagination_->document(); }

void Generator::releasePage(int index) { pagination_->releasePage(index); }

std::shared_ptr<const Document> generate(Report& report, DataPipeline& data, GenerationOptions options) {
    Generator generator(report, data, std::move(options));
    generator.run();
    return generator.document();
}

}  // namespace platform::report
