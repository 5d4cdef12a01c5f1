// What every search window is made of: the tool strip, the search panel,
// the pop-up menus and where they act, per window.
#include "forms/search/pesquisa_global.h"
#include "forms/search/pesquisa_global2.h"
#include "forms/search/pesquisa_global5.h"
#include "forms/search/pesquisa_global5_report.h"
#include "platform/ui/popup_menu.h"
#include "qt_app.h"

#include <gtest/gtest.h>
#include <QAction>
#include <QMenu>
#include <QToolButton>
#include <functional>
#include <memory>

namespace {

using forms::search::SearchWindow;

// One expected or actual menu entry. A separator has a name but an empty caption and shortcut, so
// it is compared like the other entries.
struct MenuItem {
    QString name;
    QString caption;  // as the menu shows it, without the shortcut
    QKeySequence shortcut;
};

// Expected make-up of one window. The row keeps a factory instead of a window because the table is
// built before main, when no QApplication exists and a QWidget cannot be created.
struct WindowSetup {
    const char* window;
    std::function<std::unique_ptr<SearchWindow>()> make;
    QSize size;
    QStringList strip;  // the strip's parts from the left
    std::vector<MenuItem> windowMenu;
    MenuItem panelItem;
    // True when PopupMenu1 hangs on the window itself as well as on the grid; false expects no
    // menu on the window.
    bool windowMenuInTheWholeWindow;
    // Object name of the widget that carries PopupMenu2, looked up with findChild.
    const char* panelMenuOwner;
    const char* grid;
};

// These constants must stay above kSetups: its rows copy them, and initialization within one
// source file runs in order of definition.
const MenuItem kSeparator1{QStringLiteral("N1"), {}, {}};
const MenuItem kOk{QStringLiteral("OK1"), QStringLiteral("OK"), Qt::Key_Return};
const MenuItem kCancel{QStringLiteral("Cancela1"), QStringLiteral("Cancela"), Qt::Key_Escape};
// Holding "B_Localiza" here is what makes the test expect a locate button.
const QStringList kLocateStrip{"B_OK", "B_Cancela", "ToolButton2", "Panel2", "B_Localiza", "B_Tabela"};

const WindowSetup kSetups[] = {
    {"F_PesquisaGlobal",
     [] { return std::make_unique<TF_PesquisaGlobal>(); },
     {426, 336},
     {"B_OK", "B_Cancela", "B_Tabela"},
     {{"Pesquisar1", "&Pesquisar", Qt::Key_F3}, kSeparator1, kOk, kCancel},
     {"Pesquisar2", "&Localizar", Qt::Key_Return},
     false,
     "Panel1",
     "DBGrid1"},
    {"F_PesquisaGlobal2",
     [] { return std::make_unique<TF_PesquisaGlobal2>(); },
     {705, 440},
     {"B_OK", "B_Cancela", "ToolButton2", "B_Tabela"},
     {{"Pesquisar1", "&Pesquisar", Qt::Key_F3}, kSeparator1, kOk, kCancel},
     {"Localizar1", "&Localizar", Qt::Key_Return},
     true,
     "Panel1",
     "DBGrid1"},
    {"F_PesquisaGlobal5",
     [] { return std::make_unique<TF_PesquisaGlobal5>(); },
     {540, 438},
     kLocateStrip,
     {{"Pesquisar1", "&Localizar", Qt::Key_F3}, kSeparator1, kOk, kCancel},
     {"Localizar1", "Localizar", Qt::Key_Return},
     true,
     "Word_Search",
     "DBGrid1"},
    {"F_PesquisaGlobal5Report",
     [] { return std::make_unique<TF_PesquisaGlobal5Report>(); },
     {526, 380},
     kLocateStrip,
     {{"Pesquisar1", "&Localizar", Qt::Key_F3},
      kSeparator1,
      kOk,
      kCancel,
      {"N2", {}, {}},
      {"SelecionarTodos1", "Selecionar Todos", QKeySequence(Qt::CTRL | Qt::Key_T)},
      {"DesmarcarTodos1", "Desmarcar Todos", QKeySequence(Qt::CTRL | Qt::Key_D)},
      {"InverterSelecao1", "Inverter Seleção", QKeySequence(Qt::CTRL | Qt::Key_I)}},
     {"Localizar1", "Localizar", Qt::Key_Return},
     true,
     "Word_Search",
     "cxGrid1"},
};

// Takes direct children alone, so widgets nested inside a part do not appear. The order is that of
// ToolBar2's child list, not of x positions.
QStringList stripParts(const SearchWindow& window) {
    QStringList names;
    for (const QWidget* part : window.ToolBar2->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        names << part->objectName();
    return names;
}

// Turns a live menu into comparable entries, in menu order. Qt shows what follows a tab as the
// shortcut, so the caption is cut there: "OK\tEnter" gives "OK", and a text without a tab stays
// whole.
std::vector<MenuItem> items(const QMenu& menu) {
    std::vector<MenuItem> result;
    for (const QAction* item : menu.actions())
        result.push_back(
            {item->objectName(), item->text().section(QLatin1Char('\t'), 0, 0), platform::ui::menuItemShortcut(item)});
    return result;
}

// Lets EXPECT_EQ compare whole vectors of entries; it has to be in MenuItem's namespace to be
// found.
bool operator==(const MenuItem& a, const MenuItem& b) {
    return a.name == b.name && a.caption == b.caption && a.shortcut == b.shortcut;
}
// Used by GoogleTest when a comparison fails; kOk prints as OK1 "OK" Return.
void PrintTo(const MenuItem& item, std::ostream* out) {
    *out << item.name.toStdString() << " \"" << item.caption.toStdString() << "\" "
         << item.shortcut.toString().toStdString();
}

// Without this, GoogleTest would print the row as raw bytes.
void PrintTo(const WindowSetup& setup, std::ostream* out) { *out << setup.window; }

class SearchWindowSetup : public ::testing::TestWithParam<WindowSetup> {
protected:
    // The QApplication must exist before the test body calls make().
    void SetUp() override { testApp(); }
};

}  // namespace

TEST_P(SearchWindowSetup, StripPanelAndMenusAreTheWindowsOwn) {
    const WindowSetup& s = GetParam();
    const std::unique_ptr<SearchWindow> window = s.make();
    EXPECT_EQ(window->objectName(), s.window);
    // The trailing blank is part of the title.
    EXPECT_EQ(window->windowTitle(), "Pesquisa ");
    EXPECT_EQ(window->size(), s.size);

    EXPECT_EQ(stripParts(*window), s.strip);
    EXPECT_EQ(window->B_OK->text(), "&OK");
    EXPECT_EQ(window->B_Cancela->text(), "&Cancela");
    // The test itself never shows the window, so isVisible would prove nothing; isHidden tells the
    // button's own state.
    EXPECT_TRUE(window->B_Tabela->isHidden());
    if (s.strip.contains("B_Localiza")) {
        EXPECT_EQ(window->B_Localiza->text(), "&Localizar");
        EXPECT_FALSE(window->B_Localiza->isEnabled()) << "enabled once the search box holds a text";
    } else {
        // Windows without the button leave the member null, so code shared between windows must
        // check it first.
        EXPECT_EQ(window->B_Localiza, nullptr);
    }

    // ASSERT stops here on null, because the next line dereferences the menu.
    ASSERT_NE(window->PopupMenu1, nullptr);
    EXPECT_EQ(items(*window->PopupMenu1), s.windowMenu);
    ASSERT_NE(window->PopupMenu2, nullptr);
    EXPECT_EQ(items(*window->PopupMenu2), std::vector<MenuItem>{s.panelItem});

    const auto* grid = window->findChild<QWidget*>(QLatin1String(s.grid));
    const auto* panelMenuOwner = window->findChild<QWidget*>(QLatin1String(s.panelMenuOwner));
    ASSERT_NE(grid, nullptr);
    ASSERT_NE(panelMenuOwner, nullptr);
    // Pointers are compared: the grid must carry this very menu, not one with equal items.
    EXPECT_EQ(platform::ui::attachedPopupMenu(grid), window->PopupMenu1);
    EXPECT_EQ(platform::ui::attachedPopupMenu(window.get()),
              s.windowMenuInTheWholeWindow ? window->PopupMenu1 : nullptr);
    EXPECT_EQ(platform::ui::attachedPopupMenu(panelMenuOwner), window->PopupMenu2);
}

INSTANTIATE_TEST_SUITE_P(, SearchWindowSetup, ::testing::ValuesIn(kSetups),
                         [](const ::testing::TestParamInfo<WindowSetup>& info) {
                             // Names each run after its window, as in
                             // StripPanelAndMenusAreTheWindowsOwn/F_PesquisaGlobal5. GoogleTest
                             // needs these names to be unique and made of letters, digits and
                             // underscores.
                             return std::string(info.param.window);
                         });
