#pragma once
#include "platform/i18n/standard_dialog_texts.h"
#include "platform/i18n/translation_table.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <vector>

namespace platform::i18n {

// Selects the user-interface language of the module's translatable windows:
// 1 Portuguese, 2 Spanish, 3 English. A window links its translation table
// once; the dispatcher writes the texts of the active language into it at
// once and again on every change of language, for as long as it lives.
class LanguageDispatcher : public QObject {
    Q_OBJECT
public:
    explicit LanguageDispatcher(QObject* parent = nullptr);

    // The process-wide dispatcher (the data module's siLangDispatcher_Main).
    static LanguageDispatcher& main();

    int activeLanguage() const { return active_; }
    // The range is not checked: a number outside 1..3 leaves linked windows
    // as they are and gives the standard dialogs their English words.
    // The main dispatcher also sets the language of the module's messages
    // that no window words (platform::setMessageLanguage).
    void setActiveLanguage(int language);

    static QString languageName(int language);  // "Portuguese", "Spanish", "English"; empty otherwise

    // `table` must outlive the window's link (a window keeps its own table).
    void link(QObject* window, const TranslationTable* table, const QString& windowKey);
    void unlink(QObject* window);
    int linkedWindowCount() const;

    StandardDialogTexts dialogTexts() const { return standardDialogTexts(active_); }

signals:
    void languageChanged(int language);

private:
    struct Link {
        QPointer<QObject> window;
        const TranslationTable* table;
        QString windowKey;
    };
    void prune();

    int active_ = kPortuguese;
    std::vector<Link> links_;
};

}  // namespace platform::i18n
