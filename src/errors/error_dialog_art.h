#pragma once
#include <QPixmap>
#include <QSize>

// The two pictures of the error dialog, drawn by code: the background that
// fills the dialog and the icon beside the message.
namespace errors {

inline constexpr QSize kBackgroundSize{479, 209};
inline constexpr QSize kIconSize{48, 49};

// A white card with a soft blue band down the left, a thin frame (the
// dialog has no border of its own) and the word "Mensagem" beside the icon.
QPixmap errorBackground();
// A red disc with a white exclamation mark, on a transparent ground.
QPixmap errorIcon();

}  // namespace errors
