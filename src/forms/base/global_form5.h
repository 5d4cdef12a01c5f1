#pragma once
#include "platform/ui/form.h"
#include "platform/ui/tool_strip.h"

class QFrame;

// The root of the module's ordinary windows: the white tool strip across the
// top, the window font, a fixed border and centring on the screen. Content
// goes into clientArea() below the strip.
class TF_Global_Form5 : public platform::ui::Form {
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget* parent = nullptr);

    QFrame* Panel_ToolBar = nullptr;
    QWidget* Panel_TopToolBar = nullptr;
    QWidget* ToolBar1 = nullptr;
    QFrame* Bevel_Panel = nullptr;
    QWidget* Panel_Separator_1 = nullptr;

    QWidget* clientArea() const { return clientArea_; }

protected:
    platform::ui::ToolStrip& toolStrip() { return strip_; }

private:
    platform::ui::ToolStrip strip_;
    QWidget* clientArea_ = nullptr;
};
