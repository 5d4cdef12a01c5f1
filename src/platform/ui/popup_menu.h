#pragma once
#include <QKeySequence>
#include <QList>
#include <QString>

class QAction;
class QMenu;
class QWidget;

namespace platform::ui {

// Pop-up menus in the manner of the module's windows: a menu is attached to a
// widget (a control or the window itself); its items' shortcuts act while the
// focus is in that widget or inside it. When a key is pressed, the menus are
// searched from the focused control outwards to its window, and the first
// enabled item with that shortcut is triggered; the key then goes no
// further. Disabled items are passed over. The menu also opens on a right
// click on the widget it is attached to.
QMenu* createPopupMenu(QWidget* parent, const QString& objectName);
QAction* addMenuItem(QMenu* menu, const QString& objectName, const QString& caption, const QKeySequence& shortcut = {});
QAction* addMenuSeparator(QMenu* menu, const QString& objectName);
QKeySequence menuItemShortcut(const QAction* item);
// Further keys that trigger an item, not shown in the menu: the same command
// typed another way ("+" is Shift+= on many keyboards, the keypad has its
// own). A key of the keypad is matched as typed there
// (Qt::KeypadModifier | key) first, then as the same key elsewhere.
void addMenuItemAliases(QAction* item, const QList<QKeySequence>& aliases);
// The item's shortcut or one of its aliases is `key`.
bool menuItemAnswers(const QAction* item, const QKeySequence& key);

void attachPopupMenu(QWidget* owner, QMenu* menu);
QMenu* attachedPopupMenu(const QWidget* owner);

}  // namespace platform::ui
