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
    const QLocale hosts;
    record("the default locale", [hosts] { QLocale::setDefault(hosts); });
    QLocale::setDefault(locale);
}

}  // namespace platform::application_changes
