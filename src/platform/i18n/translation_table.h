#pragma once
#include <QString>
#include <array>
#include <vector>

class QObject;

namespace platform::i18n {

// Languages of the module, numbered from 1.
constexpr int kPortuguese = 1;
constexpr int kSpanish = 2;
constexpr int kEnglish = 3;
constexpr int kLanguageCount = 3;

enum class TranslatedProperty {
    Caption,  // a button's or label's text, a menu item's text, a window's title
    Hint,     // the tool tip
};

// One translated item: the component named `key` (its objectName; the window
// itself is keyed by its class name) and one of its texts in every language.
struct TranslationEntry {
    QString key;
    TranslatedProperty property;
    std::array<QString, kLanguageCount> texts;  // Portuguese, Spanish, English
};

// The translations of one window, applied by component name.
class TranslationTable {
public:
    TranslationTable() = default;
    TranslationTable(std::vector<TranslationEntry> entries) : entries_(std::move(entries)) {}

    const std::vector<TranslationEntry>& entries() const { return entries_; }
    void add(TranslationEntry entry) { entries_.push_back(std::move(entry)); }

    // The text of key/property in language (1..3); empty when the table has
    // no such entry or the language is outside 1..3.
    QString text(const QString& key, TranslatedProperty property, int language) const;

    // Writes the texts of `language` into the window and its components.
    // `windowKey` is the key under which the window's own title is listed.
    // Components the window does not have and languages outside 1..3 are
    // left as they are. Returns how many texts were written.
    int applyTo(QObject* window, const QString& windowKey, int language) const;

private:
    std::vector<TranslationEntry> entries_;
};

}  // namespace platform::i18n
