#pragma once
#include "platform/db/query.h"
#include "temp_dir.h"
#include "test_database.h"

#include <QString>
#include <memory>
#include <vector>

namespace output_test {

// A test database reached as "Data_Base" with a table of products to export:
// a code with leading zeros (text), a description, a box count (integer), a
// weight (real), a production date and a note that is sometimes null.
class ExportDatabase {
public:
    ExportDatabase();
    // A query over the products, opened, in code order; `where` narrows it.
    std::unique_ptr<platform::db::Query> openProducts(const std::string& where = {});
    // Adds `count` more products (codes B00001...), for exports long enough to show progress.
    void addProducts(int count);
    // Adds a product of each weight, noted 'pesagem'.
    void addWeights(const std::vector<double>& weights);
    QString file(const QString& name) const;

private:
    testsupport::TestDatabase db_;
    std::unique_ptr<testsupport::HostConnection> host_;
    testsupport::TempDir files_;
};

}  // namespace output_test
