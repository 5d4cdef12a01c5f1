/*
 * Gives the local time from a replaceable function held in one static, or from the system clock
 * while that function is empty.
 */
#include "platform/core/clock.h"

namespace platform {
namespace {
std::function<QDateTime()>& clockOverride() {
    static std::function<QDateTime()> clock;
    return clock;
}
}  // namespace

QDateTime localNow() {
    const auto& clock = clockOverride();
    return clock ? clock() : QDateTime::currentDateTime();
}

void setLocalClock(std::function<QDateTime()> clock) { clockOverride() = std::move(clock); }

}  // namespace platform
