#pragma once
#include <QDateTime>
#include <functional>

namespace platform {

// The local clock of this computer. Tests replace it to make time-dependent
// behaviour (the server clock check, "today" defaults) deterministic.
QDateTime localNow();
void setLocalClock(std::function<QDateTime()> clock);  // empty restores the real clock

}  // namespace platform
