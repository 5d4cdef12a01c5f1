/*
 * Acts as a Qt translator fed from a sectioned text file. Loading fills languages_ and tables_ in
 * step, so one index names both a language and its table, and translate() looks texts up in the
 * selected table. Loading leaves the selection as it was, so selectLanguage() belongs after every
 * loadFile(). Lookups also need activate().
 */
#include "host/toolkit_localizer.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <algorithm>
#include <stdexcept>

ToolkitLocalizer::~ToolkitLocalizer() {
    // The application may be gone before this object; then there is nothing left to uninstall
    // from.
    if (active_ && QCoreApplication::instance()) QCoreApplication::removeTranslator(this);
}

void ToolkitLocalizer::loadFile(const std::filesystem::path& path) {
    QFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        throw std::runtime_error("Cannot read the translation file '" + path.string() +
                                 "': " + file.errorString().toStdString());
    QTextStream in(&file);
    languages_.clear();
    tables_.clear();
    int lineNumber = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        ++lineNumber;
        if (line.isEmpty() || line.startsWith(';') || line.startsWith('#')) continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            languages_ << line.mid(1, line.size() - 2).trimmed();
            tables_.append(QHash<QString, QString>());
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        // Refuses a line without "=" (-1), one with nothing before it (0), and an entry ahead of
        // the first section, which has no table to go into.
        if (eq <= 0 || tables_.isEmpty())
            throw std::runtime_error("The translation file '" + path.string() + "' is not valid at line " +
                                     std::to_string(lineNumber));
        tables_.last().insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
}

void ToolkitLocalizer::selectLanguage(int index) {
    if (languages_.isEmpty()) {
        selected_ = -1;
        return;
    }
    selected_ = std::clamp(index, 0, int(languages_.size()) - 1);
}

void ToolkitLocalizer::activate() {
    if (active_) return;
    active_ = true;
    if (QCoreApplication::instance()) QCoreApplication::installTranslator(this);
}

QString ToolkitLocalizer::translate(const char*, const char* sourceText, const char*, int) const {
    // A null string tells Qt that this translator has no answer. A text missing from the table
    // gives the same result.
    if (!active_ || selected_ < 0 || !sourceText) return {};
    return tables_[selected_].value(QString::fromUtf8(sourceText));
}
