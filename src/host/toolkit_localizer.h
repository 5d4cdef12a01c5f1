#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTranslator>
#include <filesystem>

// Translates the toolkit's own strings (standard buttons, dialog texts) from
// an INI-style file: one section per language, in file order, each holding
// lines "original=translation". Installed on the application once activated.
//
//   [Português]
//   Cancel=Cancelar
//   &Yes=&Sim
class ToolkitLocalizer : public QTranslator {
public:
    using QTranslator::QTranslator;
    ~ToolkitLocalizer() override;

    // Reads the file. Throws std::runtime_error when it cannot be read or a
    // line is neither a section, an entry, a comment nor blank.
    void loadFile(const std::filesystem::path& file);
    const QStringList& languages() const { return languages_; }
    // Selects the language at index, clamped to the file's list.
    void selectLanguage(int index);
    int selectedLanguage() const { return selected_; }
    void activate();
    bool isActive() const { return active_; }

    QString translate(const char* context, const char* sourceText, const char* disambiguation = nullptr,
                      int n = -1) const override;
    bool isEmpty() const override { return !active_; }

private:
    QStringList languages_;
    QList<QHash<QString, QString>> tables_;
    int selected_ = -1;
    bool active_ = false;
};
