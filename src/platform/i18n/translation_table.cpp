#include "platform/i18n/translation_table.h"

#include <QObject>
#include <QVariant>

namespace platform::i18n {

namespace {

bool validLanguage(int language) { return language >= 1 && language <= kLanguageCount; }

// Windows are widgets, reached here as objects through Qt's meta-object
// system and its property names: the table applies to them without linking
// the widget library.

// Components are widgets or actions (menu items); the window is keyed apart.
QObject* findComponent(QObject* window, const QString& name) {
    const auto named = window->findChildren<QObject*>(name);
    for (QObject* child : named)
        if (child->isWidgetType()) return child;
    for (QObject* child : named)
        if (child->inherits("QAction")) return child;
    return nullptr;
}

void setCaption(QObject* target, const QString& text, bool isWindow) {
    if (isWindow) target->setProperty("windowTitle", text);
    else if (target->inherits("QAbstractButton") || target->inherits("QLabel") || target->inherits("QAction"))
        target->setProperty("text", text);
    else if (target->inherits("QGroupBox")) target->setProperty("title", text);
    else if (target->isWidgetType() && target->metaObject()->indexOfProperty("text") < 0)
        target->setProperty("windowTitle", text);  // a window of its own inside the window
    else target->setProperty("text", text);
}

void setHint(QObject* target, const QString& text) {
    if (target->isWidgetType() || target->inherits("QAction")) target->setProperty("toolTip", text);
}

}  // namespace

QString TranslationTable::text(const QString& key, TranslatedProperty property, int language) const {
    if (!validLanguage(language)) return {};
    for (const auto& entry : entries_)
        if (entry.key == key && entry.property == property) return entry.texts[language - 1];
    return {};
}

int TranslationTable::applyTo(QObject* window, const QString& windowKey, int language) const {
    if (!window || !validLanguage(language)) return 0;
    int written = 0;
    for (const auto& entry : entries_) {
        const bool isWindow = entry.key == windowKey;
        QObject* target = isWindow ? window : findComponent(window, entry.key);
        if (!target) continue;
        const QString& text = entry.texts[language - 1];
        if (entry.property == TranslatedProperty::Caption) setCaption(target, text, isWindow);
        else setHint(target, text);
        ++written;
    }
    return written;
}

}  // namespace platform::i18n
