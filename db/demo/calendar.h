#pragma once
// Days of the demo timeline, counted from 2025-12-01, as the ISO texts the
// database stores. Manifests run from 2026-01-02 to 2026-06-30.

#include <QDate>

#include <string>
#include <vector>

namespace dorvel::embedded::demo {

class Calendar {
public:
    static constexpr int kFirstManifestDay = 32;  // 2026-01-02
    static constexpr int kLastManifestDay = 211;  // 2026-06-30

    Calendar() {
        const QDate origin(2025, 12, 1);
        for (int day = kEarliest; day <= kLatest; ++day)
            dates_.push_back(origin.addDays(day).toString(Qt::ISODate).toStdString());
    }

    // "YYYY-MM-DD"
    const std::string& date(int day) const { return dates_.at(static_cast<std::size_t>(day - kEarliest)); }

    // "YYYY-MM-DD HH:MM:00"; minutes past 24 hours roll into the next day.
    std::string dateTime(int day, int minutes) const {
        day += minutes / 1440;
        minutes %= 1440;
        char time[16];
        std::snprintf(time, sizeof time, " %02d:%02d:00", minutes / 60, minutes % 60);
        return date(day) + time;
    }

private:
    static constexpr int kEarliest = -90;
    static constexpr int kLatest = 260;
    std::vector<std::string> dates_;
};

}  // namespace dorvel::embedded::demo
