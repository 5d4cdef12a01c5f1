/*
 * Lets menu shortcuts and a window's preview function act on a key press before the control that
 * has the focus. One event filter on the application object looks at each press: it tries the
 * attached menus from the focused widget outwards, then the window's preview, and lets the event
 * through when neither takes it. Both setKeyPreview and the filter find a window's preview through
 * a named child object, so the preview goes away with the window. The key conversions used here
 * are also what menu items are compared against.
 */
#include "platform/ui/key_routing.h"

#include "platform/core/application_changes.h"
#include "platform/ui/guard.h"
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

namespace {

// KeyPreviewHolder declares no Q_OBJECT, so findChild cannot tell it from other QObject children
// by type; this name is what identifies it.
const char* const kPreviewHolderName = "platform_key_preview";

class KeyPreviewHolder : public QObject {
public:
    KeyPreviewHolder(QWidget* window, KeyPreview preview) : QObject(window), preview(std::move(preview)) {
        setObjectName(QLatin1String(kPreviewHolderName));
    }
    KeyPreview preview;
};

KeyPreviewHolder* previewOf(QWidget* window) {
    return window->findChild<KeyPreviewHolder*>(QLatin1String(kPreviewHolderName), Qt::FindDirectChildrenOnly);
}

// Searches the menu's own actions in order, without entering submenus. A disabled item does not
// end the search, so a later item or an outer menu can still answer the key.
QAction* menuItemFor(QMenu* menu, const QKeySequence& key) {
    for (QAction* item : menu->actions()) {
        if (item->isSeparator() || !item->isEnabled()) continue;
        if (menuItemAnswers(item, key)) return item;
    }
    return nullptr;
}

// A key of the keypad as typed there, if it is one: items may answer the
// keypad's "+" and not the other.
QKeySequence keypadShortcutOf(const QKeyEvent& event) {
    if (!(event.modifiers() & Qt::KeypadModifier)) return {};
    const QKeySequence plain = shortcutOf(event);
    if (plain.isEmpty()) return {};
    // Keypad "+" becomes KeypadModifier | Key_Plus, and keypad Enter becomes KeypadModifier |
    // Key_Return because shortcutOf has already folded Enter into Return.
    return QKeySequence(QKeyCombination(plain[0].keyboardModifiers() | Qt::KeypadModifier, plain[0].key()));
}

// Sends every key press through the pop-up menus and the window's key preview
// before the focused control sees it. Only the first delivery of an event
// (to the focused control) is routed, not its propagation to the parents.
class KeyRouter : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) return false;
        auto* receiver = static_cast<QWidget*>(watched);
        QWidget* window = receiver->window();
        // A window where no widget has the focus receives its keys itself, so it counts as the
        // focused one.
        QWidget* focused = window->focusWidget() ? window->focusWidget() : window;
        if (receiver != focused) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        return routeToMenus(receiver, *key) || routeToPreview(receiver, window, *key);
    }

private:
    static bool routeToMenus(QWidget* receiver, const QKeyEvent& key) {
        const QKeySequence shortcut = shortcutOf(key);
        if (shortcut.isEmpty()) return false;
        const QKeySequence keypad = keypadShortcutOf(key);
        // Stops after the window: a dialog's keys do not reach the menus of the window that owns
        // it.
        for (QWidget* w = receiver; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
            QMenu* menu = attachedPopupMenu(w);
            if (!menu) continue;
            // Both forms are tried on one menu before moving outwards, so a plain match on an
            // inner menu wins over a keypad match on an outer one.
            QAction* item = keypad.isEmpty() ? nullptr : menuItemFor(menu, keypad);
            if (!item) item = menuItemFor(menu, shortcut);
            if (item) {
                item->trigger();
                return true;
            }
        }
        return false;
    }

    static bool routeToPreview(QWidget* receiver, QWidget* window, QKeyEvent& key) {
        KeyPreviewHolder* holder = previewOf(window);
        if (!holder || !holder->preview) return false;
        const QChar typed = typedCharacter(key);
        if (typed.isNull()) return false;
        QChar changed = typed;
        // The preview may destroy the control, for example by closing its window; the pointer then
        // reads null and no replacement is sent.
        QPointer<QWidget> alive(receiver);
        // When the preview throws, the error has been handled and the key is swallowed, so the
        // control does not receive a character the preview never finished judging.
        if (!guarded(window, [&] { holder->preview(changed); })) return true;
        if (changed == typed) return false;
        if (changed.isNull() || !alive) return true;
        // Key code 0 makes shortcutOf return an empty sequence, so a replaced character triggers
        // no menu item; '\r' keeps Key_Return. The replacement passes this filter again and the
        // preview sees it too: ',' turned into '.' settles once '.' comes back unchanged.
        QKeyEvent replaced(QEvent::KeyPress, changed == QLatin1Char('\r') ? int(Qt::Key_Return) : 0, key.modifiers(),
                           QString(changed));
        QCoreApplication::sendEvent(receiver, &replaced);
        return true;
    }
};

}  // namespace

QChar typedCharacter(const QKeyEvent& event) {
    // These keys get fixed characters whatever text the event carries; the others give the first
    // character of their text.
    switch (event.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QLatin1Char('\r');
        case Qt::Key_Escape:
            return QChar(0x1b);
        case Qt::Key_Backspace:
            return QLatin1Char('\b');
        case Qt::Key_Tab:
            return QLatin1Char('\t');
        default:
            break;
    }
    const QString text = event.text();
    return text.isEmpty() ? QChar() : text.at(0);
}

QKeySequence shortcutOf(const QKeyEvent& event) {
    int key = event.key();
    // A modifier pressed alone or an unidentified key is no shortcut; callers take the empty
    // sequence as "nothing to match".
    if (key == 0 || key == Qt::Key_unknown || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt ||
        key == Qt::Key_Meta)
        return {};
    if (key == Qt::Key_Enter) key = Qt::Key_Return;
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    return QKeySequence(QKeyCombination(modifiers, Qt::Key(key)));
}

void setKeyPreview(QWidget* window, KeyPreview preview) {
    if (!window) return;
    detail::ensureKeyRouter();
    // At most one holder per window: the old one goes first, since previewOf would otherwise have
    // two to choose from.
    delete previewOf(window);
    if (preview) new KeyPreviewHolder(window, std::move(preview));
}

namespace detail {
void ensureKeyRouter() {
    static QPointer<KeyRouter> router;
    QCoreApplication* app = QCoreApplication::instance();
    // The pointer clears itself when the router is destroyed, so a later call can install a new
    // one. Without an application nothing is installed, and the next call tries again.
    if (router || !app) return;
    router = new KeyRouter;
    router->setObjectName(QStringLiteral("platform_key_router"));
    router->setParent(app);
    app->installEventFilter(router);
    // The router's code goes with the module: it must not stay on the
    // host's application (nor be destroyed with it) once the module is gone.
    application_changes::record("the key router on the application", [] {
        if (QCoreApplication* current = QCoreApplication::instance()) current->removeEventFilter(router);
        delete router.data();
    });
}
}  // namespace detail

}  // namespace platform::ui
