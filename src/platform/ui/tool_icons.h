#pragma once
#include <QIcon>

namespace output {

// Pictures of the report windows' tool buttons, drawn here so the windows
// look the same whatever icon theme the desktop has.
QIcon exitIcon();      // "Sair"
QIcon printerIcon();   // "Imprime"
QIcon previewIcon();   // "Visualiza"
enum class PageArrow { First, Prior, Next, Last };
QIcon pageArrowIcon(PageArrow arrow);
QIcon findIcon();      // the magnifying glass of a file button

}  // namespace output
