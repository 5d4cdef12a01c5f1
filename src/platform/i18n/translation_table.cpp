#include "platform/i18n/translation_table.h"

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

namespace platform::i18n {

namespace {

bool validLanguage(int language) { return language >= 1 && language <= kLanguageCount; }

// Components are widgets or actions (menu items); the window is keyed apart.
QObject* findComponent(QWidget* window, const QString& name) {
    if (auto* widget = window->findChild<QWidget*>(name)) return widget;
    return window->findChild<QAction*>(name);
}

void setCaption(QObject* target, const QString& text, bool isWindow) {
    if (isWindow) {
        static_cast<QWidget*>(target)->setWindowTitle(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    } else if (auto* action = qobject_cast<QAction*>(target)) {
        action->setText(text);
    } else if (auto* box = qobject_cast<QGroupBox*>(target)) {
        box->setTitle(text);
    } else if (auto* widget = qobject_cast<QWidget*>(target); widget && widget->isWindow()) {
        widget->setWindowTitle(text);
    } else {
        target->setProperty("text", text);
    }
}

void setHint(QObject* target, const QString& text) {
    if (auto* action = qobject_cast<QAction*>(target))
        action->setToolTip(text);
    else if (auto* widget = qobject_cast<QWidget*>(target))
        widget->setToolTip(text);
}

}  // namespace

QString TranslationTable::text(const QString& key, TranslatedProperty property, int language) const {
    if (!validLanguage(language)) return {};
    for (const auto& entry : entries_)
        if (entry.key == key && entry.property == property) return entry.texts[language - 1];
    return {};
}

int TranslationTable::applyTo(QWidget* window, const QString& windowKey, int language) const {
    if (!window || !validLanguage(language)) return 0;
    int written = 0;
    for (const auto& entry : entries_) {
        const bool isWindow = entry.key == windowKey;
        QObject* target = isWindow ? window : findComponent(window, entry.key);
        if (!target) continue;
        const QString& text = entry.texts[language - 1];
        if (entry.property == TranslatedProperty::Caption)
            setCaption(target, text, isWindow);
        else
            setHint(target, text);
        ++written;
    }
    return written;
}

}  // namespace platform::i18n
