// Generation driven by the event loop, as the preview window uses it.
#include <gtest/gtest.h>
#include <QSignalSpy>

#include "loading_report_fixture.h"
#include "platform/report/live_generation.h"
#include "qt_printers.h"
#include "report_test_support.h"

using namespace platform::report;
using namespace report_test;

namespace {

// Row i belongs to manifest 1000 + i / 300, product 10 + i / 40 and day i / 12, so row 599 is
// manifest 1001, product 24, 49 days after the first day. Product 17 covers rows 280 to 319 and so
// runs across the manifest change at row 300.
std::vector<LoadingRow> rows(int count) {
    std::vector<LoadingRow> out;
    for (int i = 0; i < count; ++i)
        out.push_back({1000 + i / 300, QStringLiteral("L"), 10 + i / 40, QStringLiteral("linha%1").arg(i), 1,
                       QDate(2024, 1, 1).addDays(i / 12), 2.5});
    return out;
}

TEST(LiveGeneration, TheFirstPageIsThereAtOnceAndTheRestFollowsFromTheEventLoop) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(rows(3000));
    LiveGeneration generation(*report, *data);
    QSignalSpy pages(&generation, &LiveGeneration::pagesAvailable);
    QSignalSpy finished(&generation, &LiveGeneration::finished);
    QSignalSpy status(&generation, &LiveGeneration::statusChanged);

    // The spies are connected before this call because start() already lays out the first page,
    // and the counts checked at the end include what it emits.
    generation.start();
    const auto document = generation.document();
    ASSERT_TRUE(document);
    EXPECT_GE(document->pageCount(), 1);
    // 3000 rows are more than start() lays out before it returns, so the document is still open
    // here.
    EXPECT_FALSE(document->isComplete());
    EXPECT_TRUE(generation.isRunning());

    ASSERT_TRUE(finished.wait(60000));
    EXPECT_TRUE(document->isComplete());
    EXPECT_TRUE(generation.isFinished());
    EXPECT_FALSE(generation.isRunning());
    EXPECT_GE(pages.count(), 2);  // published as the slices went by
    EXPECT_EQ(pages.last().at(0).toInt(), document->pageCount());
    EXPECT_EQ(status.count(), document->pageCount());
    EXPECT_EQ(status.last().at(0).toString(), QStringLiteral("Gerando página %1...").arg(document->pageCount()));
}

TEST(LiveGeneration, CancellingEndsWithAFailureMessageNotAnException) {
    auto report = buildLoadingReport();
    auto data = loadingPipeline(rows(6000));
    LiveGeneration generation(*report, *data);
    QSignalSpy failed(&generation, &LiveGeneration::failed);
    QSignalSpy finished(&generation, &LiveGeneration::finished);
    generation.start();
    generation.cancel();
    // wait() accepts only a signal emitted while it runs, so the failure has to arrive through the
    // event loop and not from inside cancel().
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_EQ(failed.first().at(0).toString(), QStringLiteral("Geração do relatório cancelada."));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_FALSE(generation.document()->isComplete());
    EXPECT_FALSE(generation.isRunning());
}

TEST(LiveGeneration, AnErrorFromTheDataEndsWithItsMessage) {
    // A pipeline whose source breaks in the middle, as a lost database connection would.
    class BrokenPipeline : public MemoryPipeline {
    public:
        using MemoryPipeline::MemoryPipeline;
        bool next() override {
            // The first 500 reads pass through and the 501st throws, well inside the 2000 rows.
            // That read must fall in a slice after start() returns, or the wait below would miss
            // the signal.
            if (++reads_ > 500) throw std::runtime_error("conexão perdida");
            return MemoryPipeline::next();
        }

    private:
        int reads_ = 0;
    };
    auto report = buildLoadingReport();
    BrokenPipeline data(loadingColumns());
    for (const LoadingRow& row : rows(2000)) data.addRow(loadingValues(row));
    LiveGeneration generation(*report, data);
    QSignalSpy failed(&generation, &LiveGeneration::failed);
    generation.start();
    ASSERT_TRUE(failed.wait(60000));
    EXPECT_EQ(failed.first().at(0).toString(), QStringLiteral("conexão perdida"));
}

}  // namespace
