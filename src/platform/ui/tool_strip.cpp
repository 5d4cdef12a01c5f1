/*
 * Builds the white strip and its flat buttons out of plain Qt widgets. The constructor stacks
 * three parts in a fixed-height panel, and the add methods then fill the middle one from left to
 * right. A button's object name also selects its picture through themeIcon. Qt's parent links own
 * the widgets; ToolStrip just keeps pointers to them, which are valid while the panel lives.
 */
#include "platform/ui/tool_strip.h"

#include "platform/ui/fonts.h"
#include "platform/ui/tool_icons.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPalette>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace platform::ui {

namespace {
// Both steps are needed: a plain QWidget does not paint its Window colour unless it fills its
// background.
void paintWhite(QWidget* w) {
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, Qt::white);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}
}  // namespace

QToolButton* makeToolButton(QWidget* parent, const QString& objectName, const QString& caption, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setFixedSize(65, 26);
    button->setFont(toolButtonFont());
    QPalette palette = button->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::ButtonText, navy());
        palette.setColor(group, QPalette::WindowText, navy());
    }
    button->setPalette(palette);  // disabled buttons keep the style's grey
    return button;
}

void showIcon(QToolButton* button, const QIcon& icon) {
    if (icon.isNull()) return;
    button->setIcon(icon);
    button->setIconSize(QSize(16, 16));
    // Set before the width is measured, because sizeHint() counts the icon only in a style that
    // shows it. A hint of 58 leaves the button at 65, one of 84 widens it to 84.
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // As wide as the picture and the caption need, never narrower than designed.
    button->setFixedWidth(std::max(65, button->sizeHint().width()));
}

ToolStrip::ToolStrip(QWidget* parent, const QString& barName) {
    panel_ = new QFrame(parent);
    panel_->setObjectName(QStringLiteral("Panel_ToolBar"));
    // The sum of the three parts below, 5 + 29 + 3, with no margins or spacing; change one and
    // this height has to follow.
    panel_->setFixedHeight(37);
    paintWhite(panel_);
    auto* column = new QVBoxLayout(panel_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* top = new QWidget(panel_);
    top->setObjectName(QStringLiteral("Panel_TopToolBar"));
    top->setFixedHeight(5);
    paintWhite(top);
    column->addWidget(top);

    bar_ = new QWidget(panel_);
    bar_->setObjectName(barName);
    bar_->setFixedHeight(29);
    paintWhite(bar_);
    row_ = new QHBoxLayout(bar_);
    row_->setContentsMargins(2, 0, 2, 0);
    row_->setSpacing(2);
    // This stretch stays the last item and pushes everything added to the left.
    row_->addStretch(1);
    column->addWidget(bar_);

    auto* bevel = new QFrame(panel_);
    bevel->setObjectName(QStringLiteral("Bevel_Panel"));
    bevel->setFrameShape(QFrame::HLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(3);
    column->addWidget(bevel);
}

QToolButton* ToolStrip::addButton(const QString& objectName, const QString& caption, const QString& hint) {
    QToolButton* button = makeToolButton(bar_, objectName, caption, hint);
    showIcon(button, themeIcon(objectName));
    // Inserts just before the stretch: with two buttons and the stretch the count is 3, so the new
    // one goes in at index 2.
    row_->insertWidget(row_->count() - 1, button);
    return button;
}

QWidget* ToolStrip::addDivider(const QString& objectName, int width) {
    auto* divider = new QFrame(bar_);
    divider->setObjectName(objectName);
    divider->setFrameShape(QFrame::VLine);
    divider->setFrameShadow(QFrame::Sunken);
    divider->setFixedSize(width, 22);
    row_->insertWidget(row_->count() - 1, divider);
    return divider;
}

// Adds an empty white area of fixed width in the row, which can serve as a gap or as the parent of
// other widgets.
QWidget* ToolStrip::addPanel(const QString& objectName, int width) {
    auto* panel = new QWidget(bar_);
    panel->setObjectName(objectName);
    panel->setFixedSize(width, 26);
    paintWhite(panel);
    row_->insertWidget(row_->count() - 1, panel);
    return panel;
}

}  // namespace platform::ui
