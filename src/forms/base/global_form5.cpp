/*
 * Builds the common window frame: the tool strip on top and, below it, a client area that takes
 * all the remaining height.
 */
#include "forms/base/global_form5.h"

#include <QFrame>
#include <QVBoxLayout>

TF_Global_Form5::TF_Global_Form5(QWidget* parent)
        : platform::ui::Form(parent), strip_(this, QStringLiteral("ToolBar1")) {
    setObjectName(QStringLiteral("F_Global_Form5"));
    setWindowTitle(QStringLiteral("<Inserir um Título>"));
    setScreenCentred(true);
    Panel_ToolBar = strip_.panel();
    // Looked up by object name among the widgets strip_ created under this form; a name that does
    // not match leaves the pointer null.
    Panel_TopToolBar = findChild<QWidget*>(QStringLiteral("Panel_TopToolBar"));
    ToolBar1 = strip_.bar();
    Bevel_Panel = findChild<QFrame*>(QStringLiteral("Bevel_Panel"));
    Panel_Separator_1 = strip_.addPanel(QStringLiteral("Panel_Separator_1"), 1);

    clientArea_ = new QWidget(this);
    clientArea_->setObjectName(QStringLiteral("ClientArea"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel_ToolBar);
    layout->addWidget(clientArea_, 1);
    setFixedSize(398, 210);
}
