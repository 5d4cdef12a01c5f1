/*
 * Resolves a requested family name and style to the path of an installed TrueType file.
 * fontFileFor picks a set of file names by family, chooses one of the four from the bold and
 * italic flags, and hands it to findFile, which probes a fixed list of folders. The tables are
 * constant and no result is cached, so each call looks at the file system again.
 */
#include "platform/report/font_map.h"

#include <QFileInfo>
#include <array>
#include <stdexcept>

namespace platform::report {

namespace {

struct FamilyFiles {
    const char* regular;
    const char* bold;
    const char* italic;
    const char* boldItalic;
    const char* package;
};

const FamilyFiles kLiberationSans{"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "LiberationSans-Italic.ttf",
                                  "LiberationSans-BoldItalic.ttf", "fonts-liberation2"};
const FamilyFiles kLiberationSerif{"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
                                   "LiberationSerif-Italic.ttf", "LiberationSerif-BoldItalic.ttf", "fonts-liberation2"};
const FamilyFiles kLiberationMono{"LiberationMono-Regular.ttf", "LiberationMono-Bold.ttf", "LiberationMono-Italic.ttf",
                                  "LiberationMono-BoldItalic.ttf", "fonts-liberation2"};
const FamilyFiles kDejaVuSans{"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf",
                              "DejaVuSans-BoldOblique.ttf", "fonts-dejavu-core"};

struct FamilyEntry {
    const char* family;
    const FamilyFiles* files;
};
const std::array<FamilyEntry, 9> kFamilies{{
    {"Arial", &kLiberationSans},
    {"Helvetica", &kLiberationSans},
    {"MS Sans Serif", &kLiberationSans},
    {"Microsoft Sans Serif", &kLiberationSans},
    {"Verdana", &kDejaVuSans},
    {"Tahoma", &kDejaVuSans},
    {"Times New Roman", &kLiberationSerif},
    {"Courier New", &kLiberationMono},
    {"Courier", &kLiberationMono},
}};

// Probed in this order: when two folders hold the same file name, the earlier one wins.
const std::array<const char*, 4> kFontFolders{
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/dejavu",
    "/usr/share/fonts/truetype",
};

QString findFile(const char* fileName) {
    for (const char* folder : kFontFolders) {
        const QString path = QString::fromLatin1(folder) + QLatin1Char('/') + QLatin1String(fileName);
        if (QFileInfo::exists(path)) return path;
    }
    // An empty string means "in none of the folders"; fontFileFor tests for it.
    return {};
}

}  // namespace

QString fontFileFor(const QString& family, bool bold, bool italic) {
    const FamilyFiles* files = &kLiberationSans;
    // The whole name must match, ignoring case: "ARIAL" finds its entry, while "Arial Narrow"
    // matches none and keeps the Liberation Sans default set above.
    for (const FamilyEntry& entry : kFamilies)
        if (family.compare(QLatin1String(entry.family), Qt::CaseInsensitive) == 0) files = entry.files;
    const char* wanted = bold ? (italic ? files->boldItalic : files->bold) : (italic ? files->italic : files->regular);
    QString path = findFile(wanted);
    if (path.isEmpty()) path = findFile(files->regular);
    // The message names the styled file that was asked for, even though the regular one was tried
    // too.
    if (path.isEmpty())
        throw std::runtime_error(std::string("Fonte não encontrada: ") + wanted + " (instale o pacote " +
                                 files->package + ").");
    return path;
}

}  // namespace platform::report
