/*
 * Turns the base window into a resizable one that can be closed by button or key. Esc triggers the
 * menu item Sair1, which clicks B_Sair, whose handler closes the window. Key presses are previewed
 * by FormKeyPress, which hands them to the Enter-as-Tab helper.
 */
#include "forms/base/single_form5.h"

#include "platform/ui/application.h"
#include "platform/ui/enter_as_tab.h"
#include "platform/ui/guard.h"
#include "platform/ui/key_routing.h"
#include "platform/ui/popup_menu.h"

#include <QAction>
#include <QMenu>
#include <QToolButton>

TF_Single_Form5::TF_Single_Form5(QWidget* parent) : TF_Global_Form5(parent) {
    setObjectName(QStringLiteral("F_Form5"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    // Lifts the base class's setFixedSize, which pinned both limits; 398 by 210 is then only the
    // starting size.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(398, 210);

    B_Sair = toolStrip().addButton(QStringLiteral("B_Sair"), QStringLiteral("&Sair"), QStringLiteral("Fechar a tela"));
    platform::ui::connectGuarded(B_Sair, &QToolButton::clicked, this, [this](bool) { B_SairClick(B_Sair); });

    PopupMenu3 = platform::ui::createPopupMenu(this, QStringLiteral("PopupMenu3"));
    Sair1 = platform::ui::addMenuItem(PopupMenu3, QStringLiteral("Sair1"), QStringLiteral("&Sair"), Qt::Key_Escape);
    platform::ui::connectGuarded(Sair1, &QAction::triggered, this, [this](bool) { Sair1Click(Sair1); });
    platform::ui::attachPopupMenu(this, PopupMenu3);

    platform::ui::setKeyPreview(this, [this](QChar& key) { FormKeyPress(this, key); });
    // Called from the constructor, so this class's version runs and pending events are processed
    // before any descendant's constructor body.
    FormCreate();
}

TF_Single_Form5::~TF_Single_Form5() { FormDestroy(); }

void TF_Single_Form5::FormCreate() { platform::ui::Application::instance().processMessages(); }
void TF_Single_Form5::FormShow() {}
void TF_Single_Form5::FormDestroy() {}

void TF_Single_Form5::B_SairClick(QObject*) { close(); }

// click() does nothing on a disabled button, so disabling B_Sair also stops this way out.
void TF_Single_Form5::Sair1Click(QObject*) { B_Sair->click(); }

void TF_Single_Form5::FormKeyPress(QObject*, QChar& Key) { platform::ui::enterAsTab(this, Key); }
