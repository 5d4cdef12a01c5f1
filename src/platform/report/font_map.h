#pragma once
#include <QString>

namespace platform::report {

// The one table that turns a report's font family into the TrueType file the
// engine measures and draws with: "Arial", "Helvetica", "MS Sans Serif" and
// unknown families -> Liberation Sans (Arial's metrics); "Verdana", "Tahoma"
// -> DejaVu Sans; "Times New Roman" -> Liberation Serif; "Courier New" ->
// Liberation Mono. A missing bold or italic file falls back to the family's
// regular file. Throws std::runtime_error naming the file and the Debian
// package when nothing is installed.
QString fontFileFor(const QString& family, bool bold, bool italic);

}  // namespace platform::report
