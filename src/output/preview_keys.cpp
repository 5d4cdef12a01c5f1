/*
 * Turns a key press and the scroll position within the page into a description of what to do,
 * touching no widget; the caller carries it out. Page Up and Page Down scroll inside the page and
 * turn it only at its edge.
 */
#include "output/preview_keys.h"

namespace output {

PreviewKeyAction previewKeyAction(int key, Qt::KeyboardModifiers modifiers, int verticalPosition, int verticalBottom) {
    using Page = PreviewKeyAction::Page;
    using Vertical = PreviewKeyAction::Vertical;
    // The keypad flag is ignored, so Ctrl+Home on the keypad counts, while Ctrl+Shift+Home does
    // not.
    const bool ctrlAlone = (modifiers & ~Qt::KeypadModifier) == Qt::ControlModifier;
    PreviewKeyAction action;
    switch (key) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            action.page = Page::Typed;
            break;
        case Qt::Key_PageUp:
            // At position 0 the previous page opens at its bottom; at 120 the view just scrolls
            // up.
            if (verticalPosition <= 0) {
                action.page = Page::Prior;
                action.vertical = Vertical::Bottom;
                action.verticalOnlyAfterTurn = true;
            } else {
                action.vertical = Vertical::Screen;
                action.verticalScreens = -kPageKeyScreens;
            }
            break;
        case Qt::Key_PageDown:
            // A page that fits whole has its bottom at 0, so either key turns it at once.
            if (verticalPosition >= verticalBottom) {
                action.page = Page::Next;
                action.vertical = Vertical::Top;
                action.verticalOnlyAfterTurn = true;
            } else {
                action.vertical = Vertical::Screen;
                action.verticalScreens = kPageKeyScreens;
            }
            break;
        case Qt::Key_End:
            if (ctrlAlone) action.page = Page::Last;
            else action.vertical = Vertical::Bottom;
            break;
        case Qt::Key_Home:
            if (ctrlAlone) action.page = Page::First;
            else action.vertical = Vertical::Top;
            break;
        case Qt::Key_Left:
            action.horizontalIncrements = -1;
            break;
        case Qt::Key_Right:
            action.horizontalIncrements = 1;
            break;
        case Qt::Key_Up:
            action.vertical = Vertical::Scroll;
            action.verticalIncrements = -1;
            break;
        case Qt::Key_Down:
            action.vertical = Vertical::Scroll;
            action.verticalIncrements = 1;
            break;
        // Leaves the action as constructed.
        default:
            break;
    }
    return action;
}

}  // namespace output
