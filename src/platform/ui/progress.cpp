#include "platform/ui/progress.h"

#include <QApplication>
#include <QProgressDialog>
#include <algorithm>
#include <atomic>

namespace platform::ui {

namespace {
std::atomic<int> g_showDelay{500};
// Events are processed at most this often while the window shows.
constexpr qint64 kPollMilliseconds = 50;
// A bar counts up to this; larger totals are scaled to it.
constexpr qint64 kBarSteps = 1000;
}  // namespace

void Progress::setShowDelay(int milliseconds) { g_showDelay = std::max(0, milliseconds); }
int Progress::showDelay() { return g_showDelay; }

Progress::Progress(const QString& title, QWidget* parent) : title_(title), parent_(parent) { started_.start(); }

Progress::~Progress() = default;

bool Progress::isShown() const { return window_ && window_->isVisible(); }

void Progress::report(const QString& text, qint64 done, qint64 total) {
    text_ = text;
    done_ = done;
    total_ = total;
    poll();
}

bool Progress::cancelRequested() {
    poll();
    // The button, Esc and closing the window all cancel.
    if (window_ && window_->wasCanceled()) cancelled_ = true;
    return cancelled_;
}

void Progress::poll() {
    if (lastPoll_.isValid() && lastPoll_.elapsed() < kPollMilliseconds) return;
    if (!window_) {
        if (started_.elapsed() < g_showDelay || !qobject_cast<QApplication*>(QCoreApplication::instance())) return;
        // Over the window the person works in (a hidden owner would place it anywhere).
        QWidget* owner = parent_ && parent_->isVisible() ? parent_.data() : QApplication::activeWindow();
        window_ = std::make_unique<QProgressDialog>(owner);
        window_->setObjectName(QStringLiteral("Progresso"));
        window_->setWindowTitle(title_);
        window_->setCancelButtonText(QStringLiteral("Cancelar"));
        window_->setWindowModality(Qt::ApplicationModal);
        window_->setAutoClose(false);
        window_->setAutoReset(false);
        window_->setMinimumDuration(0);
        window_->setMinimumWidth(360);
        QObject::connect(window_.get(), &QProgressDialog::canceled, [this] { cancelled_ = true; });
        window_->show();
    }
    window_->setLabelText(text_);
    if (total_ > 0) {
        window_->setMaximum(int(kBarSteps));
        window_->setValue(int(std::clamp(done_ * kBarSteps / total_, qint64(0), kBarSteps)));
    } else {
        window_->setMaximum(0);  // a busy bar
        window_->setValue(0);
    }
    lastPoll_.start();
    QCoreApplication::processEvents(QEventLoop::AllEvents, int(kPollMilliseconds / 2));
}

}  // namespace platform::ui
