#pragma once
#include "platform/report/generator.h"

#include <QElapsedTimer>
#include <QString>

// How far a report run has gone, on the terminal: one line on standard
// error rewritten in place at most ten times a second ("Gerando página 120
// (6000 linhas lidas)"), cleared when the run is over. Silent when standard
// error is not a terminal (a pipe, a file, a log), so scripts see only the
// program's own lines.
class TerminalProgress {
public:
    TerminalProgress();
    ~TerminalProgress();
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;

    bool onTerminal() const { return terminal_; }

    // Shows a step at once ("Consultando o banco de dados...").
    void step(const QString& text);
    // Options for a report generation that report its pages and rows here.
    platform::report::GenerationOptions generationOptions();
    // Takes the line away.
    void clear();

private:
    void show(const QString& text, bool now);

    bool terminal_ = false;
    bool shown_ = false;
    QElapsedTimer lastShown_;
    QString page_;
    qint64 rows_ = 0;
};
