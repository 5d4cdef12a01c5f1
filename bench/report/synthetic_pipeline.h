#pragma once
#include "platform/report/data_pipeline.h"

// Rows of a loading report made up on the fly, so the benchmark measures the
// engine and not the data: manifests of 400 rows, a new production date every
// 12 rows, a new product every 36.
class SyntheticPipeline : public platform::report::DataPipeline {
public:
    explicit SyntheticPipeline(int rows);

    int columnCount() const override;
    QString columnName(int column) const override;
    bool first() override;
    bool next() override;
    QVariant value(int column) const override;

private:
    int rows_;
    int current_ = 0;
};
