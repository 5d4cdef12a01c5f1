#include "platform/report/live_generation.h"

#include <QElapsedTimer>
#include <QTimer>

namespace platform::report {

namespace {
constexpr qint64 kSliceMilliseconds = 30;
}

LiveGeneration::LiveGeneration(Report& report, DataPipeline& data, GenerationOptions options, QObject* parent)
    : QObject(parent), m_report(report), m_data(data), m_options(std::move(options)) {}

LiveGeneration::~LiveGeneration() = default;

void LiveGeneration::start() {
    GenerationOptions options = m_options;
    options.status = [this, forward = m_options.status](const QString& text) {
        if (forward) forward(text);
        emit statusChanged(text);
    };
    options.cancelRequested = [this, forward = m_options.cancelRequested] {
        return m_cancelRequested || (forward && forward());
    };
    m_cancelRequested = false;
    m_generator = std::make_unique<Generator>(m_report, m_data, std::move(options));
    m_running = true;
    bool more = false;
    try {
        more = m_generator->advance(1);
    } catch (...) {
        m_running = false;
        throw;
    }
    emit pagesAvailable(m_generator->document()->pageCount());
    if (more) {
        QTimer::singleShot(0, this, &LiveGeneration::runSlice);
    } else {
        m_running = false;
        emit finished();
    }
}

void LiveGeneration::runSlice() {
    if (!m_running) return;
    QElapsedTimer timer;
    timer.start();
    bool more = true;
    try {
        while (more && timer.elapsed() < kSliceMilliseconds) more = m_generator->advance(1);
    } catch (const std::exception& error) {
        m_running = false;
        emit pagesAvailable(m_generator->document()->pageCount());
        emit failed(QString::fromUtf8(error.what()));
        return;
    } catch (...) {
        m_running = false;
        emit failed(QStringLiteral("Falha desconhecida ao gerar o relatório."));
        return;
    }
    emit pagesAvailable(m_generator->document()->pageCount());
    if (more) {
        QTimer::singleShot(0, this, &LiveGeneration::runSlice);
    } else {
        m_running = false;
        emit finished();
    }
}

bool LiveGeneration::isFinished() const { return m_generator && m_generator->isFinished(); }

std::shared_ptr<const Document> LiveGeneration::document() const {
    return m_generator ? m_generator->document() : nullptr;
}

}  // namespace platform::report
