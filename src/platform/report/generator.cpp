#include "platform/report/generator.h"

#include <deque>
#include <limits>

#include "platform/report/band_layout.h"
#include "platform/report/band_plan.h"
#include "platform/report/run_state.h"

namespace platform::report {

namespace {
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
    bool isFinished() const { return m_phase == Phase::Done; }
    std::shared_ptr<const Document> document() const { return m_document; }
    void releasePage(int index) { m_document->releasePage(index); }

private:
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

    DataPipeline& m_data;
    GenerationOptions m_options;
    FormatSymbols m_symbols;
    std::shared_ptr<Document> m_document;
    ReportPlan m_plan;
    BandLayouter m_layouter;
    RunState m_state;
    BandContent m_content;      // body bands
    BandContent m_pageContent;  // page header and footer

    std::deque<Row> m_rows;  // the current row first, then rows read ahead
    bool m_started = false;
    bool m_exhausted = false;
    Row m_previous;
    bool m_hasPrevious = false;

    std::unique_ptr<Page> m_page;
    Micrometres m_y = 0;
    Micrometres m_bodyTop = 0;
    Micrometres m_bodyBottom = 0;
    bool m_pageHasBody = false;
    Phase m_phase = Phase::Rows;
};

Generator::Pagination::Pagination(Report& report, DataPipeline& data, GenerationOptions options)
    : m_data(data), m_options(std::move(options)), m_layouter(m_plan, m_symbols) {
    if (report.beforePrint) report.beforePrint(report);
    m_symbols = FormatSymbols::fromProcessSettings();
    m_document = std::make_shared<Document>(report.page, report.documentName, m_symbols);
    m_plan = planReport(report, data, *m_document);
    m_state.printDateTime =
        m_options.printDateTime.isValid() ? m_options.printDateTime : QDateTime::currentDateTime();
    m_document->setInfo(report.info, m_state.printDateTime);
    m_state.sums.resize(m_plan.sums.size());
    m_state.repeats.resize(m_plan.repeats.size());
}

bool Generator::Pagination::fetch(std::size_t index) {
    while (m_rows.size() <= index && !m_exhausted) {
        const bool found = m_started ? m_data.next() : m_data.first();
        m_started = true;
        if (!found) {
            m_exhausted = true;
            break;
        }
        Row row(std::size_t(m_data.columnCount()));
        for (std::size_t c = 0; c < row.size(); ++c) row[c] = m_data.value(int(c));
        m_rows.push_back(std::move(row));
    }
    return index < m_rows.size();
}

int Generator::Pagination::breakLevel(const Row& a, const Row& b) const {
    for (std::size_t g = 0; g < m_plan.groups.size(); ++g) {
        const auto column = std::size_t(m_plan.groups[g].column);
        if (!sameValue(a[column], b[column])) return int(g);
    }
    return -1;
}

void Generator::Pagination::ensurePage(const Row& context) {
    if (!m_page) startPage(context);
}

void Generator::Pagination::startPage(const Row& context) {
    m_page = std::make_unique<Page>();
    m_state.startPage(m_plan);
    if (m_options.status) m_options.status(QStringLiteral("Gerando página %1...").arg(m_state.pageNumber));
    m_y = 0;
    if (!m_plan.pageHeader.empty()) {
        m_layouter.layout(m_plan.pageHeader, context, m_state, m_pageContent);
        m_pageContent.copyTo(*m_page, 0, kEverything, m_plan.marginLeft, m_plan.marginTop);
        m_y = m_pageContent.height;
    }
    m_bodyTop = m_y;
    m_bodyBottom = m_plan.printableHeight - (m_plan.pageFooter.empty() ? 0 : m_plan.pageFooter.height);
    if (m_bodyBottom <= m_bodyTop)
        throw std::invalid_argument("O cabeçalho e o rodapé da página não deixam espaço para as linhas do relatório.");
    m_pageHasBody = false;
}

void Generator::Pagination::finishPage(const Row& context) {
    if (!m_plan.pageFooter.empty()) {
        m_layouter.layout(m_plan.pageFooter, context, m_state, m_pageContent);
        m_pageContent.copyTo(*m_page, 0, kEverything, m_plan.marginLeft,
                             m_plan.marginTop + m_plan.printableHeight - m_plan.pageFooter.height);
    }
    const int index = m_document->pageCount();
    m_document->appendPage(std::move(m_page));
    if (m_options.pageReady) m_options.pageReady(index);
}

void Generator::Pagination::newPage(const Row& context) {
    finishPage(context);
    startPage(context);
}

void Generator::Pagination::place(const PlannedBand& band, const Row& row) {
    if (band.empty()) return;
    const Micrometres height = m_layouter.measure(band, row);
    ensurePage(row);
    if (m_pageHasBody && m_y + height > m_bodyBottom) newPage(row);
    // Laid out after the page is chosen, so repeated values know about a new page.
    m_layouter.layout(band, row, m_state, m_content, height);
    if (m_y + height <= m_bodyBottom) {
        m_content.copyTo(*m_page, 0, kEverything, m_plan.marginLeft, m_plan.marginTop + m_y);
        m_y += height;
        m_pageHasBody = true;
        return;
    }
    splitAcrossPages(height, row);
}

// A band taller than an empty page: its items continue on the next pages,
// cut above the first item that does not fit.
void Generator::Pagination::splitAcrossPages(Micrometres height, const Row& row) {
    Micrometres offset = 0;
    for (;;) {
        const Micrometres chunkEnd = offset + (m_bodyBottom - m_y);
        Micrometres cut = height;
        for (const BandContent::Item& item : m_content.items)
            if (item.top >= offset && item.bottom > chunkEnd) cut = std::min(cut, item.top);
        if (cut <= offset) {  // an item taller than the space goes alone, cut by the page
            cut = height;
            for (const BandContent::Item& item : m_content.items)
                if (item.top > offset) cut = std::min(cut, item.top);
        }
        const bool last = cut >= height;
        m_content.copyTo(*m_page, offset, last ? kEverything : cut, m_plan.marginLeft,
                         m_plan.marginTop + m_y);
        m_pageHasBody = true;
        if (last) {
            m_y = std::min(m_bodyBottom, m_y + (height - offset));
            return;
        }
        newPage(row);
        offset = cut;
    }
}

void Generator::Pagination::openGroups(int from, const Row& row) {
    const int count = int(m_plan.groups.size());
    if (m_pageHasBody && from < count) {
        const Micrometres bodyHeight = m_bodyBottom - m_bodyTop;
        Micrometres headers = 0;
        int keep = -1;
        for (int g = from; g < count; ++g) {
            if (m_plan.groups[std::size_t(g)].keepTogether) {
                keep = g;
                break;
            }
            headers += m_layouter.measure(m_plan.groups[std::size_t(g)].header, row);
        }
        bool decided = false;
        if (keep >= 0) {
            const Micrometres extent = groupExtent(keep, bodyHeight - headers);
            if (headers + extent <= bodyHeight) {
                if (m_y + headers + extent > m_bodyBottom) newPage(row);
                decided = true;
            }
        }
        if (!decided) {
            // Too long to keep together: at least the headers stay with a first line.
            Micrometres first = m_layouter.measure(m_plan.detail, row);
            for (int g = from; g < count; ++g) first += m_layouter.measure(m_plan.groups[std::size_t(g)].header, row);
            if (first <= bodyHeight && m_y + first > m_bodyBottom) newPage(row);
        }
    }
    for (int g = from; g < count; ++g) {
        m_state.startGroup(m_plan, g);
        place(m_plan.groups[std::size_t(g)].header, row);
    }
}

void Generator::Pagination::closeGroups(int from, const Row& row) {
    for (int g = int(m_plan.groups.size()) - 1; g >= from; --g) place(m_plan.groups[std::size_t(g)].footer, row);
}

// Height of the group starting at the current row, with its inner groups,
// details and footer; stops counting once past `limit`.
Micrometres Generator::Pagination::groupExtent(int group, Micrometres limit) {
    const int count = int(m_plan.groups.size());
    auto footers = [&](int from, const Row& row) {
        Micrometres h = 0;
        for (int g = count - 1; g >= from; --g) h += m_layouter.measure(m_plan.groups[std::size_t(g)].footer, row);
        return h;
    };
    Micrometres height = 0;
    for (int g = group; g < count; ++g) height += m_layouter.measure(m_plan.groups[std::size_t(g)].header, m_rows[0]);
    for (std::size_t i = 0;; ++i) {
        const Row& row = m_rows[i];
        height += m_layouter.measure(m_plan.detail, row);
        if (height > limit || i >= kMaxLookaheadRows) return std::max(height, limit + 1);
        if (!fetch(i + 1)) return height + footers(group, row);
        const Row& next = m_rows[i + 1];
        const int level = breakLevel(row, next);
        if (level >= 0 && level <= group) return height + footers(group, row);
        if (level > group) {
            height += footers(level, row);
            for (int g = level; g < count; ++g) height += m_layouter.measure(m_plan.groups[std::size_t(g)].header, next);
        }
    }
}

void Generator::Pagination::step() {
    if (m_options.cancelRequested && m_options.cancelRequested()) {
        m_phase = Phase::Cancelled;
        throw GenerationCancelled();
    }
    if (!fetch(0)) {
        finish();
        return;
    }
    const Row& row = m_rows.front();
    if (!m_hasPrevious) {
        ensurePage(row);
        openGroups(0, row);
    } else {
        const int level = breakLevel(m_previous, row);
        if (level >= 0) {
            closeGroups(level, m_previous);
            openGroups(level, row);
        }
    }
    m_state.addRow(m_plan, row);
    place(m_plan.detail, row);
    m_previous = std::move(m_rows.front());
    m_rows.pop_front();
    m_hasPrevious = true;
}

void Generator::Pagination::finish() {
    const Row context = m_hasPrevious ? m_previous : Row(std::size_t(m_data.columnCount()));
    if (m_hasPrevious) closeGroups(0, context);
    ensurePage(context);
    place(m_plan.summary, context);
    finishPage(context);
    m_document->markComplete();
    m_phase = Phase::Done;
}

bool Generator::Pagination::advance(int pages) {
    if (m_phase != Phase::Rows) return false;
    const int target = m_document->pageCount() + std::max(1, pages);
    try {
        while (m_phase == Phase::Rows && m_document->pageCount() < target) step();
    } catch (const GenerationCancelled&) {
        throw;
    } catch (...) {
        m_phase = Phase::Failed;
        throw;
    }
    return m_phase == Phase::Rows;
}

Generator::Generator(Report& report, DataPipeline& data, GenerationOptions options)
    : m_pagination(std::make_unique<Pagination>(report, data, std::move(options))) {}

Generator::~Generator() = default;

bool Generator::advance(int pages) { return m_pagination->advance(pages); }

void Generator::run() {
    while (m_pagination->advance(std::numeric_limits<int>::max() / 2)) {
    }
}

bool Generator::isFinished() const { return m_pagination->isFinished(); }

std::shared_ptr<const Document> Generator::document() const { return m_pagination->document(); }

void Generator::releasePage(int index) { m_pagination->releasePage(index); }

std::shared_ptr<const Document> generate(Report& report, DataPipeline& data, GenerationOptions options) {
    Generator generator(report, data, std::move(options));
    generator.run();
    return generator.document();
}

}  // namespace platform::report
