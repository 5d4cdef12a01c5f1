// R203 responsiveness benchmark: the longest time the window's event loop was
// blocked (nothing repainted, "Cancelar" could not act) during a run of the
// R203 window over the year 2026 of company 1, from the click on "Visualiza"
// until the preview has laid out every page. The progress window shows from
// the start (no half-second grace) so every stretch counts. Offscreen; prints
// figures, never fails a build.
//
//   bench_r203_event_loop --lots N [--dir DIR]
//
// The demo database of N lots is built in DIR (default
// /tmp/relatorios-bench/lots-N) by `relatorios demo-db` when it is not there.
#include "demo_window.h"
#include "forms/dateedit/date_edit.h"
#include "output/preview.h"
#include "output/report_viewer.h"
#include "platform/core/day_count.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/ui/application.h"
#include "platform/ui/modal.h"
#include "platform/ui/progress.h"
#include "platform/ui/testing/scripted_modal.h"
#include "reports/r203/r203_window.h"

#include <QApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <QToolButton>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

// Ticks every few milliseconds while the event loop runs; the longest time
// between two ticks is the longest the loop was kept from running.
class LoopWatch {
public:
    LoopWatch() {
        timer_.setInterval(2);
        QObject::connect(&timer_, &QTimer::timeout, [this] { tick(); });
    }
    void start(const char* phase) {
        longest = 0;
        longestPhase = "";
        longestAt = 0;
        over100 = 0;
        phase_ = phase;
        clock_.start();
        last_ = 0;
        timer_.start();
    }
    void setPhase(const char* phase) { phase_ = phase; }
    void stop() {
        tick();
        timer_.stop();
    }
    qint64 longest = 0;
    const char* longestPhase = "";
    qint64 longestAt = 0;
    int over100 = 0;

private:
    void tick() {
        const qint64 now = clock_.elapsed();
        const qint64 gap = now - last_;
        if (gap > 100) ++over100;
        if (gap > longest) {
            longest = gap;
            longestPhase = phase_;
            longestAt = last_;
        }
        last_ = now;
    }
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 last_ = 0;
    const char* phase_ = "";
};

int usage() {
    std::fprintf(stderr, "usage: bench_r203_event_loop --lots N [--dir DIR]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
    long lots = 0;
    std::string dir;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--lots")) lots = std::atol(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--dir")) dir = argv[i + 1];
        else return usage();
    }
    if (lots <= 0) return usage();
    if (dir.empty()) dir = "/tmp/relatorios-bench/lots-" + std::to_string(lots);
    platform::ui::Application::instance().ensureQApplication();
    if (!std::filesystem::exists(std::filesystem::path(dir) / "dorvel.db")) {
        std::printf("building the demo database of %ld lots in %s ...\n", lots, dir.c_str());
        std::fflush(stdout);
        std::filesystem::create_directories(std::filesystem::path(dir).parent_path());
        const int built = QProcess::execute(QStringLiteral(RELATORIOS_PROGRAM),
                                            {"demo-db", QString::fromStdString(dir), "--lots", QString::number(lots)});
        if (built != 0) {
            std::fprintf(stderr, "relatorios demo-db failed (%d)\n", built);
            return 1;
        }
    }

    const auto connection = bench::openDemoConnection(dir);
    const auto shownWindow = bench::openYearWindow();
    TF_RRelatorioCarregamentoRastreabilidade& window = *shownWindow;
    platform::ui::Progress::setShowDelay(0);

    LoopWatch watch;
    QElapsedTimer clock;
    double queried = -1, laidOut = -1;
    int pages = 0;
    platform::ui::setModalHook([&](QDialog& dialog) {
        queried = clock.elapsed() / 1000.0;
        watch.setPhase("preview and layout");
        auto& preview = static_cast<TF_Preview&>(dialog);
        platform::ui::showActive(dialog);
        while (preview.ppViewer1->pageCount() == 0 || preview.ppViewer1->isGenerating())
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        laidOut = clock.elapsed() / 1000.0;
        pages = preview.ppViewer1->pageCount();
        dialog.reject();
        return int(QDialog::Rejected);
    });
    std::printf("R203 window on %s (%ld lots), company 1, 01/01/2026 to 31/12/2026\n", dir.c_str(), lots);
    for (int run = 1; run <= 2; ++run) {
        clock.start();
        watch.start("query");
        window.B_Visualiza->click();
        watch.stop();
        std::printf(
            "run %d: longest block of the event loop %lld ms (during the %s, %.3f s into the run); "
            "%d blocks over 100 ms; query %.3f s, all %d pages laid out at %.3f s\n",
            run, static_cast<long long>(watch.longest), watch.longestPhase, watch.longestAt / 1000.0, watch.over100,
            queried, pages, laidOut);
        std::fflush(stdout);
    }
    platform::ui::setModalHook({});
    return 0;
}
