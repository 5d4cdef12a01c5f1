#include "platform/ui/form.h"

#include "platform/ui/fonts.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

namespace platform::ui {

Form::Form(QWidget* parent) : QDialog(parent) { setFont(windowFont()); }

int Form::showModal() { return execModal(*this); }

void Form::setModalResult(int result) {
    if (showing_) {
        pendingResult_ = result;
        return;
    }
    done(result);
}

void Form::setVisible(bool visible) {
    if (!visible) {
        QDialog::setVisible(false);
        return;
    }
    showing_ = true;
    QDialog::setVisible(true);
    showing_ = false;
    if (pendingResult_) {
        const int result = *pendingResult_;
        pendingResult_.reset();
        done(result);
    }
}

void Form::showEvent(QShowEvent* event) {
    if (centred_ && !placed_ && screen()) {
        placed_ = true;
        QRect frame = frameGeometry();
        frame.moveCenter(screen()->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
    if (!event->spontaneous()) guarded(this, [this] { FormShow(); });
}

void Form::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

}  // namespace platform::ui
