/*
 * Finds a report by exact name; the first match is returned, and an unknown name throws
 * std::logic_error.
 */
#include "host/module_reports.h"

#include <stdexcept>
#include <string>

namespace module_reports {

const ModuleReport& named(std::string_view name) {
    for (const ModuleReport& report : all())
        if (report.description.name == name) return report;
    throw std::logic_error("the report module has no report '" + std::string(name) + "'");
}

}  // namespace module_reports
