// R203 window benchmark: the time from a click on "Visualiza" to the
// preview's first page painted, for two runs in the same window (the year of
// 2026 on a demo database), and how many times each run opened the report's
// statement. Offscreen; prints figures, never fails a build.
//
//   bench_r203_window DBDIR     (a database built by `relatorios demo-db DBDIR --lots N`)
#include "demo_window.h"
#include "forms/dateedit/date_edit.h"
#include "output/preview.h"
#include "output/report_viewer.h"
#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/testing/scripted_modal.h"
#include "reports/r203/r203_window.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QToolButton>
#include <cstdio>
#include <filesystem>

namespace {

// Notes when the viewer's viewport has painted a page.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(output::ReportViewer& viewer) : viewer_(viewer) { viewer.viewport()->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && viewer_.pageCount() > 0) painted = true;
        return false;
    }

private:
    output::ReportViewer& viewer_;
};

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc < 2 || !std::filesystem::exists(std::filesystem::path(argv[1]) / "dorvel.db")) {
        std::fprintf(stderr, "usage: bench_r203_window DBDIR (built by relatorios demo-db DBDIR --lots N)\n");
        return 2;
    }
    platform::ui::Application::instance().ensureQApplication();
    const auto connection = bench::openDemoConnection(argv[1]);
    const auto shownWindow = bench::openYearWindow();
    TF_RRelatorioCarregamentoRastreabilidade& window = *shownWindow;

    QElapsedTimer clock;
    double painted = -1;
    double shown = -1;  // the query done, the preview about to show
    int pages = 0;
    platform::ui::setModalHook([&](QDialog& dialog) {
        shown = clock.elapsed() / 1000.0;
        auto& preview = static_cast<TF_Preview&>(dialog);
        PaintWatch watch(*preview.ppViewer1);
        platform::ui::showActive(dialog);
        while (!watch.painted && clock.elapsed() < 600000) QApplication::processEvents(QEventLoop::AllEvents, 5);
        painted = clock.elapsed() / 1000.0;
        pages = preview.ppViewer1->pageCount();
        dialog.reject();
        return int(QDialog::Rejected);
    });
    std::printf("R203 window on %s, company 1, 01/01/2026 to 31/12/2026\n", argv[1]);
    for (int run = 1; run <= 2; ++run) {
        const long opensBefore = window.R203.Q_RelatorioCarregamento.openCount();
        painted = -1;
        clock.start();
        window.B_Visualiza->click();
        std::printf(
            "run %d: Visualiza to first page painted %.3f s (query %.3f s, preview %.3f s; %d pages laid out "
            "then), statement opened %ld time(s)\n",
            run, painted, shown, painted - shown, pages, window.R203.Q_RelatorioCarregamento.openCount() - opensBefore);
        std::fflush(stdout);
    }
    platform::ui::setModalHook({});
    return 0;
}
