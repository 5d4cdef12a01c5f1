/*
 * Supplies the fonts and colour of the windows, and maps the named families to free fonts through
 * Qt's process-wide substitution table. The undo step given to application_changes removes just
 * what was added.
 */
#include "platform/ui/fonts.h"

#include "platform/core/application_changes.h"

#include <QHash>
#include <QStringList>

namespace platform::ui {

void installFontSubstitutions() {
    static const char key[] = "the font substitutions";
    // The record doubles as the installed flag, so repeated calls cost little and add nothing.
    if (application_changes::isRecorded(key)) return;
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
    const QStringList families{QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"), QStringLiteral("Arial"),
                               QStringLiteral("Verdana")};
    // What the module adds to each family's list, and nothing else, goes
    // again: substitutions the host makes meanwhile stay.
    QHash<QString, QStringList> added;
    for (const QString& family : families) {
        // Must be read before the insertion at the end, after which nothing would count as added.
        // If the host already maps Tahoma to DejaVu Sans, only Liberation Sans is noted, and the
        // undo leaves DejaVu Sans in place.
        const QStringList hosts = QFont::substitutes(family);
        for (const QString& substitute : sans)
            if (!hosts.contains(substitute, Qt::CaseInsensitive)) added[family] << substitute;
    }
    application_changes::record(key, [added] {
        for (auto family = added.cbegin(); family != added.cend(); ++family) {
            QStringList kept = QFont::substitutes(family.key());
            for (const QString& substitute : family.value())
                kept.removeIf([&](const QString& s) { return s.compare(substitute, Qt::CaseInsensitive) == 0; });
            // Qt can only drop a family's whole list, so the entries to keep are put back
            // afterwards.
            QFont::removeSubstitutions(family.key());
            if (!kept.isEmpty()) QFont::insertSubstitutions(family.key(), kept);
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
