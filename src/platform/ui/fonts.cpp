#include "platform/ui/fonts.h"

#include "platform/core/application_changes.h"

#include <QHash>
#include <QStringList>

namespace platform::ui {

void installFontSubstitutions() {
    static const char key[] = "the font substitutions";
    if (application_changes::isRecorded(key)) return;
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList families{QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                               QStringLiteral("Verdana")};
    QHash<QString, QStringList> hosts;
    for (const QString& family : families) hosts.insert(family, QFont::substitutes(family));
    application_changes::record(key, [hosts] {
        for (auto family = hosts.cbegin(); family != hosts.cend(); ++family) {
            QFont::removeSubstitutions(family.key());
            if (!family.value().isEmpty()) QFont::insertSubstitutions(family.key(), family.value());
        }
    });
    for (const QString& family : families) QFont::insertSubstitutions(family, sans);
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
