/*
 * Works out every cell from the row number alone, so no rows are stored and each pass gives the
 * same data. first and next move current_, and value computes the requested column for that row.
 */
#include "synthetic_pipeline.h"

#include <QDate>

#include "loading_report_fixture.h"

SyntheticPipeline::SyntheticPipeline(int rows) : rows_(rows) {}

int SyntheticPipeline::columnCount() const { return int(report_test::loadingColumns().size()); }

QString SyntheticPipeline::columnName(int column) const { return report_test::loadingColumns().value(column); }

bool SyntheticPipeline::first() {
    current_ = 0;
    return rows_ > 0;
}

// Stops at rows_, so calls past the end keep returning false.
bool SyntheticPipeline::next() {
    if (current_ < rows_) ++current_;
    return current_ < rows_;
}

QVariant SyntheticPipeline::value(int column) const {
    const int i = current_;
    // Integer division makes the groups: row 450 has manifest 50001, product 1012 and production
    // date 7 February 2024, which is 37 days after 1 January.
    const qint64 manifest = 50000 + i / 400;
    const qint64 product = 1000 + (i / 36) % 250;
    const QDate production = QDate(2024, 1, 1).addDays(i / 12 % 300);
    switch (column) {
        case 0:
            return manifest;
        case 1:
            return QStringLiteral("LC%1").arg(manifest * 7 % 100000);
        case 2:
            return product;
        case 3:
            return QStringLiteral("CORTE BOVINO %1 RESFRIADO EMBALADO A VACUO").arg(product);
        case 4:
            return qint64(1 + i % 9);
        case 5:
            return QString::number(1000 + i % 40);
        case 6:
            return qint64(700000 + i);
        case 7:
            return QStringLiteral("CSI");
        case 8:
            return QStringLiteral("A-%1/2024").arg(i % 5000);
        case 9:
            return production;
        case 10:
            return production.addDays(-(i % 3));
        case 11:
            return production.addDays(i % 4);
        case 12:
            return 10.0 + (i % 97) * 0.137;
        // A column outside the list gives an invalid QVariant.
        default:
            return {};
    }
}
