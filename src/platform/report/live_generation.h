#pragma once
#include <QObject>
#include <QString>
#include <memory>

#include "platform/report/generator.h"

namespace platform::report {

// Generation driven by the event loop, for a viewer: start() lays out the
// first page at once, the rest is laid out in slices of a few tens of
// milliseconds between events, so the first page shows whatever the report's
// size and the window stays responsive. No exception leaves a slice: a failure
// or a cancel ends the run with failed(message).
class LiveGeneration : public QObject {
    Q_OBJECT
public:
    // The report and the data must outlive the generation.
    LiveGeneration(Report& report, DataPipeline& data, GenerationOptions options = {}, QObject* parent = nullptr);
    ~LiveGeneration() override;

    // Runs the before-print hook and lays out the first page; throws what the
    // generator throws at that point. Later pages follow from the event loop.
    void start();
    // Stops at the next row; failed() follows from the event loop.
    void cancel() { cancelRequested_ = true; }

    bool isRunning() const { return running_; }
    bool isFinished() const;
    std::shared_ptr<const Document> document() const;

signals:
    void pagesAvailable(int pageCount);
    void statusChanged(const QString& text);
    void finished();
    void failed(const QString& message);

private:
    void runSlice();

    Report& report_;
    DataPipeline& data_;
    GenerationOptions options_;
    std::unique_ptr<Generator> generator_;
    bool cancelRequested_ = false;
    bool running_ = false;
};

}  // namespace platform::report
