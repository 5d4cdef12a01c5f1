#pragma once
// The R203 runs every R203 benchmark times, on either engine: one month,
// one year, and the biggest manifest of company 1.
#include <QDate>
#include <chrono>

namespace r203bench {

using Clock = std::chrono::steady_clock;
inline double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Case {
    const char* name;
    QDate from, to;
    bool manifest;
};
inline const Case kCases[] = {
    {"month", QDate(2026, 3, 1), QDate(2026, 3, 31), false},
    {"year", QDate(2026, 1, 1), QDate(2026, 12, 31), false},
    {"manifest", {}, {}, true},
};

}  // namespace r203bench
