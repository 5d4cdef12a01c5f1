#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <set>

class QDialog;

namespace testsupport {

// Drives the modal windows and message boxes a loaded module shows, as a
// person at the desk would. The module keeps its own message-box service and
// modal display, which a test cannot replace from outside; this watches the
// application's windows instead. Each modal window, once shown, takes the
// next queued script (run from the window's own event loop), and is
// cancelled when the script leaves it open or none is queued. Each message
// box is recorded and answered with its default button. Needs the
// application object (the module makes one when it loads); watches while it lives.
class ModuleDialogs : public QObject {
public:
    using Script = std::function<void(QDialog&)>;

    ModuleDialogs();
    ~ModuleDialogs() override;

    ModuleDialogs& then(Script script);

    int count() const { return int(windows_.size()); }         // modal windows, message boxes apart
    const QStringList& windows() const { return windows_; }    // their objectNames
    const QStringList& messages() const { return messages_; }  // the message boxes' texts

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void drive(QDialog* shown, QPointer<QDialog> dialog);

    QPointer<QObject> application_;
    std::deque<Script> scripts_;
    std::set<QDialog*> waiting_;
    QStringList windows_;
    QStringList messages_;
};

}  // namespace testsupport
