#include "platform/ui/popup_menu.h"

#include "platform/ui/key_routing.h"

#include <QAbstractScrollArea>
#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QWidget>

namespace platform::ui {

namespace {
const char* const kShortcutProperty = "platformShortcut";
const char* const kAliasesProperty = "platformShortcutAliases";
const char* const kAttachmentName = "platform_popup_menu";

// Remembers, as a child of the owner, which menu belongs to it, and opens
// the menu on the owner's context-menu events: at the pointer for a click
// (the event's screen position, as the window system gave it), under the
// focus for the Menu key.
class MenuAttachment : public QObject {
public:
    MenuAttachment(QWidget* owner, QMenu* menu) : QObject(owner), menu(menu) {
        setObjectName(QLatin1String(kAttachmentName));
        auto* area = qobject_cast<QAbstractScrollArea*>(owner);
        origin = area ? area->viewport() : owner;  // a scroll area's events reach its viewport
        origin->installEventFilter(this);
    }
    ~MenuAttachment() override {
        if (origin) origin->removeEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != origin || event->type() != QEvent::ContextMenu || !menu) return false;
        auto* request = static_cast<QContextMenuEvent*>(event);
        menu->popup(request->reason() == QContextMenuEvent::Mouse ? request->globalPos()
                                                                  : origin->mapToGlobal(request->pos()));
        request->accept();
        return true;
    }

    QPointer<QMenu> menu;
    QPointer<QWidget> origin;
};

MenuAttachment* attachmentOf(const QWidget* owner) {
    return owner->findChild<MenuAttachment*>(QLatin1String(kAttachmentName), Qt::FindDirectChildrenOnly);
}
}  // namespace

QMenu* createPopupMenu(QWidget* parent, const QString& objectName) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(objectName);
    return menu;
}

QAction* addMenuItem(QMenu* menu, const QString& objectName, const QString& caption, const QKeySequence& shortcut) {
    auto* item = new QAction(caption, menu);
    item->setObjectName(objectName);
    // The shortcut is kept apart from QAction::shortcut so Qt's own shortcut
    // map never fires it; the router in key_routing.cpp does, in menu order.
    item->setProperty(kShortcutProperty, QVariant::fromValue(shortcut));
    if (!shortcut.isEmpty()) item->setText(caption + QLatin1Char('\t') + shortcut.toString(QKeySequence::NativeText));
    menu->addAction(item);
    return item;
}

QAction* addMenuSeparator(QMenu* menu, const QString& objectName) {
    QAction* separator = menu->addSeparator();
    separator->setObjectName(objectName);
    return separator;
}

QKeySequence menuItemShortcut(const QAction* item) {
    return item ? item->property(kShortcutProperty).value<QKeySequence>() : QKeySequence();
}

void addMenuItemAliases(QAction* item, const QList<QKeySequence>& aliases) {
    if (!item) return;
    auto all = item->property(kAliasesProperty).value<QList<QKeySequence>>();
    all += aliases;
    item->setProperty(kAliasesProperty, QVariant::fromValue(all));
}

bool menuItemAnswers(const QAction* item, const QKeySequence& key) {
    if (!item || key.isEmpty()) return false;
    return menuItemShortcut(item) == key || item->property(kAliasesProperty).value<QList<QKeySequence>>().contains(key);
}

void attachPopupMenu(QWidget* owner, QMenu* menu) {
    if (!owner) return;
    detail::ensureKeyRouter();
    delete attachmentOf(owner);
    owner->setContextMenuPolicy(Qt::DefaultContextMenu);
    if (menu) new MenuAttachment(owner, menu);
}

QMenu* attachedPopupMenu(const QWidget* owner) {
    if (!owner) return nullptr;
    const MenuAttachment* attachment = attachmentOf(owner);
    return attachment ? attachment->menu.data() : nullptr;
}

}  // namespace platform::ui
