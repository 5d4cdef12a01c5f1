#include "terminal_progress.h"

#include <unistd.h>
#include <cstdio>

namespace {
// The line is rewritten at most this often.
constexpr qint64 kRedrawMilliseconds = 100;
}  // namespace

TerminalProgress::TerminalProgress() : terminal_(::isatty(STDERR_FILENO) == 1) {}

TerminalProgress::~TerminalProgress() { clear(); }

void TerminalProgress::step(const QString& text) { show(text, true); }

platform::report::GenerationOptions TerminalProgress::generationOptions() {
    platform::report::GenerationOptions options;
    if (!terminal_) return options;
    options.status = [this](const QString& status) {
        const bool first = page_.isEmpty();  // the layout has begun: say so at once
        page_ = status;
        show(QStringLiteral("%1 (%2 linhas lidas)").arg(page_).arg(rows_), first);
    };
    options.cancelRequested = [this] {
        ++rows_;
        return false;
    };
    return options;
}

void TerminalProgress::show(const QString& text, bool now) {
    if (!terminal_) return;
    if (!now && lastShown_.isValid() && lastShown_.elapsed() < kRedrawMilliseconds) return;
    // Back to the start of the line, the text, the rest of the line erased.
    std::fprintf(stderr, "\r%s\033[K", text.toLocal8Bit().constData());
    std::fflush(stderr);
    shown_ = true;
    lastShown_.start();
}

void TerminalProgress::clear() {
    if (!shown_) return;
    std::fprintf(stderr, "\r\033[K");
    std::fflush(stderr);
    shown_ = false;
}
