#pragma once
#include <QString>

class QFrame;
class QIcon;
class QHBoxLayout;
class QToolButton;
class QWidget;

namespace platform::ui {

// The white tool strip across the top of the module's windows: the panel
// `Panel_ToolBar` (37 px) holding a 5 px white strip `Panel_TopToolBar`, the
// button row (30 px) and a bottom line `Bevel_Panel`. Its buttons are flat,
// 65 x 26, navy bold, show their hint, and never take the focus, so a field
// keeps the focus until code clears it and its exit handling runs first.
class ToolStrip {
public:
    ToolStrip(QWidget* parent, const QString& barName);

    QFrame* panel() const { return panel_; }
    QWidget* bar() const { return bar_; }

    QToolButton* addButton(const QString& objectName, const QString& caption, const QString& hint = {});
    QWidget* addDivider(const QString& objectName, int width = 8);
    QWidget* addPanel(const QString& objectName, int width = 1);

private:
    QFrame* panel_;
    QWidget* bar_;
    QHBoxLayout* row_;
};

// Puts a picture beside a strip button's caption (nothing for a null icon);
// the button widens to show both. The strip does it for the buttons it knows
// (see themeIcon).
void showIcon(QToolButton* button, const QIcon& icon);

// A tool-strip button made as the strip makes them (for buttons placed
// elsewhere with the same look).
QToolButton* makeToolButton(QWidget* parent, const QString& objectName, const QString& caption,
                            const QString& hint = {});

}  // namespace platform::ui
