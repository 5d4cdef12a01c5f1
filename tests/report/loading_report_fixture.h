#pragma once
#include <QDate>
#include <QVariantList>
#include <memory>

#include "platform/report/data_pipeline.h"
#include "platform/report/report.h"

namespace report_test {

// A loading report laid out like the module's traceability report: page
// header, manifest and production-date groups with sums, detail lines with
// repeated-value suppression, summary, page footer with the page count.
std::unique_ptr<platform::report::Report> buildLoadingReport();

QStringList loadingColumns();

struct LoadingRow {
    qint64 manifest;
    QString seal;
    qint64 product;
    QString description;
    qint64 boxes;
    QDate production;
    double shipped;
};
QVariantList loadingValues(const LoadingRow& row);
std::unique_ptr<platform::report::MemoryPipeline> loadingPipeline(const std::vector<LoadingRow>& rows);

// Positions of the layout, in millimetres from the paper's top-left corner.
inline constexpr double kMargin = 6.35;
inline constexpr double kPageHeaderHeight = 35.190;
inline constexpr double kManifestHeaderHeight = 4.763;
inline constexpr double kDetailHeight = 2.910;
inline constexpr double kDateFooterHeight = 5.027;
inline constexpr double kManifestFooterHeight = 4.763;
inline constexpr double kPageFooterHeight = 4.763;
inline constexpr double kPrintableHeight = 297.127 - 2 * kMargin;

}  // namespace report_test
