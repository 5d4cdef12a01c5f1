#pragma once
#include <QObject>
#include <QStringList>

namespace platform::ui {

// Stands in for a person watching progress windows while it lives: they
// show at once (no half-second wait), and each one that shows gets its
// "Cancelar" clicked as soon as it says what it is doing, while cancelling
// is on. Records what each window said when it was cancelled.
class ScriptedProgress : public QObject {
public:
    explicit ScriptedProgress(bool cancelling = true);
    ~ScriptedProgress() override;

    void setCancelling(bool on) { cancelling_ = on; }
    // What the windows said, one entry per window shown.
    const QStringList& texts() const { return texts_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool cancelling_;
    int delayBefore_;
    QStringList texts_;
};

}  // namespace platform::ui
