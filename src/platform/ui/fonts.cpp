#include "platform/ui/fonts.h"

#include <QStringList>

namespace platform::ui {

void installFontSubstitutions() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    for (const char* name : {"MS Sans Serif", "Tahoma", "Arial", "Verdana"})
        QFont::insertSubstitutions(QString::fromLatin1(name), sans);
}

QFont windowFont() {
    installFontSubstitutions();
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSize(8);
    return font;
}

QFont toolButtonFont() {
    QFont font = windowFont();
    font.setBold(true);
    return font;
}

QColor navy() { return QColor(0, 0, 128); }

}  // namespace platform::ui
