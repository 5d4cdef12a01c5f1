#pragma once
#include <QColor>
#include <QFont>

namespace platform::ui {

// The module's windows name the fonts of their original look ("MS Sans
// Serif", "Tahoma", "Verdana"); they are drawn with metric-compatible free
// fonts. Installed by the application object; LibExit gives the host its
// own substitutions back.
void installFontSubstitutions();

QFont windowFont();      // "MS Sans Serif", 8 pt
QFont toolButtonFont();  // the same, bold
QColor navy();           // captions of tool-strip buttons and titled labels

}  // namespace platform::ui
