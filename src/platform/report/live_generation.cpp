/*
 * Runs a Generator in short slices on the event loop and reports progress through signals. start()
 * lays out the first page directly and queues runSlice, which queues itself again until the
 * generator has no more to do or throws. Cancelling only sets a flag, which the generator reads
 * through the wrapped cancelRequested callback.
 */
#include "platform/report/live_generation.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform::report {

namespace {
constexpr qint64 kSliceMilliseconds = 30;
}

LiveGeneration::LiveGeneration(Report& report, DataPipeline& data, GenerationOptions options, QObject* parent)
        : QObject(parent), report_(report), data_(data), options_(std::move(options)) {}

LiveGeneration::~LiveGeneration() = default;

void LiveGeneration::start() {
    // A copy is wrapped and options_ stays as given, so a second start() does not wrap the
    // wrappers.
    GenerationOptions options = options_;
    options.status = [this, forward = options_.status](const QString& text) {
        if (forward) forward(text);
        emit statusChanged(text);
    };
    options.cancelRequested = [this, forward = options_.cancelRequested] {
        return cancelRequested_ || (forward && forward());
    };
    cancelRequested_ = false;
    generator_ = std::make_unique<Generator>(report_, data_, std::move(options));
    running_ = true;
    bool more = false;
    try {
        more = generator_->advance(1);
    } catch (...) {
        running_ = false;
        throw;
    }
    emit pagesAvailable(generator_->document()->pageCount());
    if (more) {
        // A zero timer lets pending events run first, and with this as context the call is dropped
        // if the object is destroyed.
        QTimer::singleShot(0, this, &LiveGeneration::runSlice);
    } else {
        running_ = false;
        emit finished();
    }
}

void LiveGeneration::runSlice() {
    if (!running_) return;
    QElapsedTimer timer;
    timer.start();
    bool more = true;
    try {
        while (more && timer.elapsed() < kSliceMilliseconds) more = generator_->advance(1);
    } catch (const std::exception& error) {
        running_ = false;
        // Announces pages completed in this slice before the failure.
        emit pagesAvailable(generator_->document()->pageCount());
        emit failed(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        running_ = false;
        emit failed(QStringLiteral("Falha desconhecida ao gerar o relatório."));
        return;
    }
    emit pagesAvailable(generator_->document()->pageCount());
    if (more) {
        QTimer::singleShot(0, this, &LiveGeneration::runSlice);
    } else {
        running_ = false;
        emit finished();
    }
}

bool LiveGeneration::isFinished() const { return generator_ && generator_->isFinished(); }

std::shared_ptr<const Document> LiveGeneration::document() const {
    return generator_ ? generator_->document() : nullptr;
}

}  // namespace platform::report
