#pragma once
#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace platform::ui {

// Progress of long work that runs on the window thread (a report laid out,
// a file written). Quiet at first; once the work has gone on for half a
// second a window shows what is being done ("Gerando página 120...", a bar
// when the total is known) with a "Cancelar" button, and from then on the
// pending events are processed now and then so the window repaints and the
// button (or Esc) works. The window is application-modal: nothing else can
// be clicked meanwhile. It closes with the object.
class Progress {
public:
    explicit Progress(const QString& title, QWidget* parent = nullptr);
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    // Where the work stands; `done` of `total` (total 0: not known).
    void report(const QString& text, qint64 done = 0, qint64 total = 0);
    // True once the person asked to cancel.
    bool cancelRequested();

    bool isShown() const;

    // How long the work runs before the window shows (tests make it 0).
    static void setShowDelay(int milliseconds);
    static int showDelay();

private:
    void poll();

    QString title_;
    QPointer<QWidget> parent_;
    QElapsedTimer started_;
    QElapsedTimer lastPoll_;
    QString text_;
    qint64 done_ = 0;
    qint64 total_ = 0;
    bool cancelled_ = false;
    std::unique_ptr<QProgressDialog> window_;
};

}  // namespace platform::ui
