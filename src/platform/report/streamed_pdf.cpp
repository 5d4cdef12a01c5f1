#include "platform/report/streamed_pdf.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

#include "platform/report/pdf_writer.h"

namespace platform::report {

namespace {

// Pages laid out and not yet written, handed from the layout to the writer.
class PageQueue {
public:
    void push(const Page* page) {
        {
            std::lock_guard lock(mutex_);
            pages_.push_back(page);
        }
        ready_.notify_one();
    }
    void close() {
        {
            std::lock_guard lock(mutex_);
            closed_ = true;
        }
        ready_.notify_one();
    }
    // The next page; nullptr once the queue is closed and empty.
    const Page* pop() {
        std::unique_lock lock(mutex_);
        ready_.wait(lock, [this] { return !pages_.empty() || closed_; });
        if (pages_.empty()) return nullptr;
        const Page* page = pages_.front();
        pages_.pop_front();
        return page;
    }

private:
    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<const Page*> pages_;
    bool closed_ = false;
};

}  // namespace

std::shared_ptr<const Document> generatePdf(Report& report, DataPipeline& data, const QString& path,
                                            GenerationOptions options, PdfStreamTimes* times, WrittenPages written) {
    using Clock = std::chrono::steady_clock;
    Clock::duration writing{};
    PageQueue queue;
    std::shared_ptr<const Document> document;
    std::atomic<bool> writerFailed{false};
    // Pages are written in order; the first pagesInFile are in the file.
    // The layout's thread releases them, as it alone changes the document.
    std::atomic<int> pagesInFile{0};
    int pagesReleased = 0;
    Generator* layout = nullptr;
    auto releaseWritten = [&] {
        if (written != WrittenPages::Release) return;
        for (const int done = pagesInFile.load(std::memory_order_acquire); pagesReleased < done; ++pagesReleased)
            layout->releasePage(pagesReleased);
    };
    auto pageReady = std::move(options.pageReady);
    options.pageReady = [&](int index) {
        queue.push(&document->page(index));
        releaseWritten();
        if (pageReady) pageReady(index);
    };
    const auto pageWritten = std::move(options.pageWritten);
    int pagesWritten = 0;
    auto cancelRequested = std::move(options.cancelRequested);
    options.cancelRequested = [&] { return writerFailed.load() || (cancelRequested && cancelRequested()); };

    Generator generator(report, data, std::move(options));
    layout = &generator;
    document = generator.document();
    PdfWriter writer(path, *document);
    std::exception_ptr writeError;
    std::thread writingThread([&] {
        try {
            while (const Page* page = queue.pop()) {
                const auto started = Clock::now();
                writer.addPage(*page);
                writing += Clock::now() - started;
                pagesInFile.fetch_add(1, std::memory_order_release);
                if (pageWritten) pageWritten(++pagesWritten);
            }
        } catch (...) {
            writeError = std::current_exception();
            writerFailed = true;
            while (queue.pop() != nullptr) {}  // let the layout finish or stop
        }
    });
    try {
        generator.run();
    } catch (...) {
        queue.close();
        writingThread.join();
        if (writeError) std::rethrow_exception(writeError);
        throw;
    }
    const auto laidOut = Clock::now();
    queue.close();
    writingThread.join();
    if (writeError) std::rethrow_exception(writeError);
    // A cancel asked while the last pages were being written still leaves
    // the file as it was: the new one is not committed.
    if (cancelRequested && cancelRequested()) throw GenerationCancelled();
    const auto closing = Clock::now();
    writer.finish(document->pageCount());
    writing += Clock::now() - closing;
    releaseWritten();
    if (times) {
        times->writingSeconds = std::chrono::duration<double>(writing).count();
        times->afterLayoutSeconds = std::chrono::duration<double>(Clock::now() - laidOut).count();
    }
    return document;
}

}  // namespace platform::report
