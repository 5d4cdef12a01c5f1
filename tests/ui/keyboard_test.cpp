/*
 * Sends key presses and clicks to small real windows and checks which action runs and where the
 * focus goes. A key is offered to the popup menu attached to the focused control, then to the
 * window's menu, and reaches the control itself when no enabled item takes it. Enter-as-Tab hooks
 * in through the window's key preview and acts by the kind of control. Exit handlers run on a
 * focus change or through clearFocusRunningExit, and their errors go to the installed error
 * handler. The tests need a shown, active window before they set the focus.
 */
#include "platform/core/abort.h"
#include "platform/ui/enter_as_tab.h"
#include "platform/ui/error_handler.h"
#include "platform/ui/exit_handler.h"
#include "platform/ui/key_routing.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/testing/scripted_modal.h"
#include "platform/ui/tool_strip.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStandardItemModel>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {
// A dialog laid out as the search dialog: a search box with its own menu
// (Enter: search) inside a panel, a grid and a list, the window's menu
// (Enter: OK, Esc: cancel, F3: search).
struct MenuWindow {
    // Must stay the first member: the initializers below pass its address as parent, which also
    // makes it the owner of those widgets.
    QWidget window;
    QWidget* panel = new QWidget(&window);
    QLineEdit* search = new QLineEdit(panel);
    QComboBox* list = new QComboBox(panel);
    QTableView* grid = new QTableView(&window);
    QStringList fired;
    QAction* f3 = nullptr;

    // The window's menu is attached to the window and to the grid, and the search box has its own.
    // The list gets none, so a key pressed there can only be answered by the window's menu.
    MenuWindow() {
        auto* layout = new QVBoxLayout(&window);
        auto* row = new QVBoxLayout(panel);
        row->addWidget(list);
        row->addWidget(search);
        layout->addWidget(panel);
        layout->addWidget(grid);
        list->addItems({"a", "b"});
        QMenu* windowMenu = createPopupMenu(&window, "PopupMenu1");
        f3 = addMenuItem(windowMenu, "Pesquisar1", "&Localizar", Qt::Key_F3);
        addMenuSeparator(windowMenu, "N1");
        QAction* ok = addMenuItem(windowMenu, "OK1", "OK", Qt::Key_Return);
        QAction* cancel = addMenuItem(windowMenu, "Cancela1", "Cancela", Qt::Key_Escape);
        QMenu* searchMenu = createPopupMenu(&window, "PopupMenu2");
        QAction* localizar = addMenuItem(searchMenu, "Localizar1", "Localizar", Qt::Key_Return);
        // Each action logs its object name, so the list shows both which items fired and how
        // often.
        for (QAction* a : {f3, ok, cancel, localizar})
            QObject::connect(a, &QAction::triggered, &window, [this, a] { fired << a->objectName(); });
        attachPopupMenu(&window, windowMenu);
        attachPopupMenu(grid, windowMenu);
        attachPopupMenu(search, searchMenu);
    }
};

// Types at whatever holds the focus, as a keyboard would, so a test must give some widget the
// focus first.
void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
}
}  // namespace

TEST(PopupMenus, TheMenuNearestToTheFocusedControlTakesTheKeyFirst) {
    testApp();
    MenuWindow w;
    showActive(w.window);
    struct Case {
        QWidget* focus;
        int key;
        const char* expected;
    };
    const Case cases[] = {
        {w.search, Qt::Key_Return, "Localizar1"},  // the search box's own menu
        {w.search, Qt::Key_Enter, "Localizar1"},   // keypad Enter counts as Enter
        {w.search, Qt::Key_Escape, "Cancela1"},    // not in its menu: the window's
        {w.search, Qt::Key_F3, "Pesquisar1"},     {w.list, Qt::Key_Return, "OK1"},
        {w.grid, Qt::Key_Return, "OK1"},          {w.grid, Qt::Key_Escape, "Cancela1"},
    };
    // Comparing the whole list proves that one item fired and no other: Return in the search box
    // gives Localizar1 and must not go on to OK1 as well.
    for (const Case& c : cases) {
        c.focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.focus);
        w.fired.clear();
        press(c.key);
        EXPECT_EQ(w.fired, QStringList{c.expected}) << c.focus->metaObject()->className() << " key " << c.key;
    }
    EXPECT_EQ(menuItemShortcut(w.f3), QKeySequence(Qt::Key_F3));
    EXPECT_TRUE(w.f3->text().startsWith("&Localizar\t")) << "the menu shows the shortcut";
}

TEST(PopupMenus, DisabledItemsArePassedOverAndOtherKeysReachTheControl) {
    testApp();
    MenuWindow w;
    showActive(w.window);
    w.search->setFocus();
    // F3 has no other item in either menu, so with this one disabled nothing may fire.
    w.f3->setEnabled(false);
    press(Qt::Key_F3);
    EXPECT_TRUE(w.fired.isEmpty());
    QTest::keyClicks(w.search, "abc");
    EXPECT_EQ(w.search->text(), "abc");
    EXPECT_TRUE(w.fired.isEmpty());
}

namespace {
// A window with Enter-as-Tab in its key preview.
struct EnterWindow {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QPlainTextEdit* memo = new QPlainTextEdit(&window);
    QTableView* grid = new QTableView(&window);
    QStandardItemModel model{2, 4};
    QLineEdit* last = new QLineEdit(&window);
    QString secondReceived;

    EnterWindow() {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{first, second, memo, grid, last}) layout->addWidget(w);
        grid->setModel(&model);
        // The key is passed by reference, so the hook can change what the control receives.
        setKeyPreview(&window, [this](QChar& key) { enterAsTab(&window, key); });
    }
};
}  // namespace

TEST(EnterAsTab, EditsPassTheFocusOnMemosKeepTheEnterGridsMoveToTheNextColumn) {
    testApp();
    EnterWindow w;
    showActive(w.window);
    w.first->setFocus();
    QTest::keyClicks(w.first, "12");
    press(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), w.second) << "Enter moves on as Tab";
    EXPECT_EQ(w.first->text(), "12");

    w.memo->setFocus();
    QTest::keyClicks(w.memo, "a");
    press(Qt::Key_Return);
    QTest::keyClicks(w.memo, "b");
    EXPECT_EQ(w.memo->toPlainText(), "a\nb");
    EXPECT_EQ(QApplication::focusWidget(), w.memo);

    w.grid->setFocus();
    // The model has columns 0 to 3. From column 1 the next visible one is 3, because 2 is hidden;
    // from 3 there is no further column, so the second Enter lands on 0 and the row stays 1.
    w.grid->setColumnHidden(2, true);
    w.grid->setCurrentIndex(w.model.index(1, 1));
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid->currentIndex(), w.model.index(1, 3)) << "hidden column 2 is skipped";
    press(Qt::Key_Return);
    EXPECT_EQ(w.grid->currentIndex(), w.model.index(1, 0)) << "wraps to the first column on the same row";
    EXPECT_EQ(QApplication::focusWidget(), w.grid);
}

TEST(EnterAsTab, OtherKeysPassUnchanged) {
    QChar key = QLatin1Char('x');
    // A null window is accepted here because the key is not Enter.
    enterAsTab(nullptr, key);
    EXPECT_EQ(key, QLatin1Char('x'));
    QWidget window;
    QChar esc = QChar(0x1b);
    enterAsTab(&window, esc);
    EXPECT_EQ(esc, QChar(0x1b));
}

namespace {
// Removes the handler at the end of the test, since it refers to the local errors list.
struct HandlerScope {
    ~HandlerScope() { setErrorHandler({}); }
};
}  // namespace

TEST(ExitHandlers, RunWhenTheFocusMovesOnOrIsClearedByCode) {
    testApp();
    HandlerScope scope;
    std::vector<std::string> errors;
    setErrorHandler([&](QObject*, const std::exception& e) { errors.push_back(e.what()); });
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* field = new QLineEdit(&window);
    auto* other = new QLineEdit(&window);
    QToolButton* button = makeToolButton(&window, "B_Visualiza", "&Visualiza", "Exibir o relatório em vídeo");
    layout->addWidget(field);
    layout->addWidget(other);
    layout->addWidget(button);
    int exits = 0;
    // One handler plays three parts by its count: the first exit returns normally, the second
    // aborts, the third throws. The steps below depend on this order.
    onExit(field, [&](QObject* sender) {
        EXPECT_EQ(sender, field);
        ++exits;
        if (exits == 2) platform::abort();
        if (exits == 3) throw std::runtime_error("Romaneio Inválido");
    });
    showActive(window);
    field->setFocus();

    // Were the button to take the focus, this click would count as an exit and shift all later
    // numbers by one.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(QApplication::focusWidget(), field) << "tool-strip buttons take no focus";
    EXPECT_EQ(exits, 0);

    other->setFocus();
    EXPECT_EQ(exits, 1);
    field->setFocus();
    // Runs the handler for the field that has the focus and leaves the window without a focus
    // widget, even though the handler aborts.
    clearFocusRunningExit(&window);
    EXPECT_EQ(exits, 2);
    EXPECT_EQ(window.focusWidget(), nullptr);
    EXPECT_TRUE(errors.empty()) << "an abort in the exit handler is silent";

    field->setFocus();
    // Opened while the field holds the focus, so the field remains the focus widget of its own,
    // now inactive, window.
    QWidget elsewhere;
    showActive(elsewhere);  // another window active: Qt sends no focus events
    EXPECT_EQ(exits, 2) << "activating another window is not an exit";
    // Qt would send no focus event for the inactive window, yet the exit must still run. This
    // third exit throws, and the error arrives in the handler instead of leaving the call.
    clearFocusRunningExit(&window);
    EXPECT_EQ(exits, 3);
    EXPECT_EQ(errors, std::vector<std::string>{"Romaneio Inválido"});
}

TEST(ToolStrip, ButtonsAreFlatFixedNavyBoldAndTakeNoFocus) {
    testApp();
    QWidget window;
    ToolStrip strip(&window, "ToolBar1");
    QToolButton* sair = strip.addButton("B_Sair", "&Sair", "Fechar a janela");
    strip.addDivider("ToolButton1");
    EXPECT_EQ(strip.panel()->objectName(), "Panel_ToolBar");
    EXPECT_EQ(strip.panel()->height(), 37);
    // findChild searches all descendants, so these checks fix the object names but not the nesting
    // of the strip's parts.
    EXPECT_NE(window.findChild<QWidget*>("Panel_TopToolBar"), nullptr);
    EXPECT_NE(window.findChild<QWidget*>("Bevel_Panel"), nullptr);
    EXPECT_NE(window.findChild<QWidget*>("ToolButton1"), nullptr);
    EXPECT_EQ(strip.bar()->objectName(), "ToolBar1");
    EXPECT_EQ(sair->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(sair->autoRaise());
    EXPECT_EQ(sair->size(), QSize(65, 26));
    EXPECT_TRUE(sair->font().bold());
    EXPECT_EQ(sair->palette().color(QPalette::ButtonText), QColor(0, 0, 128));
    EXPECT_EQ(sair->toolTip(), "Fechar a janela");
}
