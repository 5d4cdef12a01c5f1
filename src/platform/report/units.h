#pragma once
#include <cmath>
#include <cstdint>

namespace platform::report {

// Layout unit: thousandths of a millimetre. Every position the engine stores is
// an integer of these, so pagination never depends on a device's resolution.
using Micrometres = std::int32_t;

inline Micrometres toMicrometres(double millimetres) { return Micrometres(std::lround(millimetres * 1000.0)); }
inline constexpr double kPointsPerMillimetre = 72.0 / 25.4;
inline constexpr double kMicrometresPerPoint = 25400.0 / 72.0;
inline double micrometresToPoints(double micrometres) { return micrometres / kMicrometresPerPoint; }
inline Micrometres pointsToMicrometres(double points) {
    return Micrometres(std::lround(points * kMicrometresPerPoint));
}

}  // namespace platform::report
