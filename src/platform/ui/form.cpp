/*
 * Base window that places itself when shown, runs FormShow and holds back a result set too early.
 * setVisible raises showing_ around QDialog's own showing, during which showEvent calls
 * placeForShowing and then FormShow; a setModalResult made in that time waits in pendingResult_
 * until the showing is over.
 */
#include "platform/ui/form.h"

#include "platform/ui/fonts.h"
#include "platform/ui/guard.h"
#include "platform/ui/modal.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>
#include <algorithm>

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
        // Emptied before done, so that the result cannot close a later showing.
        pendingResult_.reset();
        done(result);
    }
}

void Form::showEvent(QShowEvent* event) {
    // Spontaneous show events come from the window system, as on restoring a minimised window, and
    // must neither move the window nor run FormShow again.
    if (!event->spontaneous() && !isMaximized() && !isFullScreen()) placeForShowing();
    QDialog::showEvent(event);
    if (!event->spontaneous()) guarded(this, [this] { FormShow(); });
}

void Form::placeForShowing() {
    QWidget* over = QApplication::activeWindow();
    if (over == this || (over && !over->isVisible())) over = nullptr;
    if (!over && parentWidget() && parentWidget()->window()->isVisible()) over = parentWidget()->window();
    if (!over && !centred_) return;  // where the window system puts it
    const QScreen* onScreen = over ? over->screen() : screen();
    if (!onScreen) return;
    QRect frame = frameGeometry();
    frame.moveCenter(over ? over->frameGeometry().center() : onScreen->availableGeometry().center());
    // Whole on the screen of the window it opens over.
    const QRect area = onScreen->availableGeometry();
    // The max keeps the upper bound from falling below the lower, which std::clamp does not allow:
    // with an area from 0 to 1919 and a width of 2500 it gives max(0, -581) = 0, so the left edge
    // stays visible.
    frame.moveLeft(std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width())));
    frame.moveTop(std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height())));
    move(frame.topLeft());
}

// Skips QDialog's version, which would act on Esc and Enter.
void Form::keyPressEvent(QKeyEvent* event) { QWidget::keyPressEvent(event); }

}  // namespace platform::ui
