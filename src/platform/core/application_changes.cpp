#include "platform/core/application_changes.h"

#include <QLocale>
#include <cstdio>
#include <exception>
#include <utility>
#include <vector>

namespace platform::application_changes {
namespace {

struct Change {
    std::string key;
    std::function<void()> undo;
};

std::vector<Change>& changes() {
    static std::vector<Change>* recorded = new std::vector<Change>;  // outlives every static that records
    return *recorded;
}

}  // namespace

void record(const std::string& key, std::function<void()> undo) {
    if (!isRecorded(key)) changes().push_back({key, std::move(undo)});
}

bool isRecorded(const std::string& key) {
    for (const Change& change : changes())
        if (change.key == key) return true;
    return false;
}

void undoAll() {
    // Taken out first: an undo may make (and record) a change of its own.
    std::vector<Change> pending = std::exchange(changes(), {});
    for (auto change = pending.rbegin(); change != pending.rend(); ++change) {
        try {
            change->undo();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "relatorios: could not put back %s: %s\n", change->key.c_str(), e.what());
        }
    }
}

void setDefaultLocale(const QLocale& locale) {
    // The host's locale is the one in force when the module changes it, unless
    // it is still the module's own; it comes back only while the module's is
    // in force: a locale the host set since is the host's and stays.
    struct Locales {
        QLocale hosts;
        QLocale modules;
    };
    static Locales* locales = nullptr;
    const QLocale current;
    if (!locales) {
        locales = new Locales{current, locale};
    } else if (current != locales->modules) {
        locales->hosts = current;
    }
    locales->modules = locale;
    record("the default locale", [] {
        if (QLocale() == locales->modules) QLocale::setDefault(locales->hosts);
        delete std::exchange(locales, nullptr);
    });
    QLocale::setDefault(locale);
}

}  // namespace platform::application_changes
