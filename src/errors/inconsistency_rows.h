#pragma once
#include "platform/db/value.h"
#include "platform/report/data_pipeline.h"

#include <QString>
#include <QVariant>
#include <string>
#include <vector>

namespace platform::db {
class Query;
}

// The accounting inconsistencies recorded in the session's table
// DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO, as the inconsistency window reads
// them (no widgets here).
namespace errors {

struct Inconsistency {
    platform::db::Value codigoEmpresa;
    platform::db::Value data;  // a date (DateTime) or null
    platform::db::Value chave;
    QString especie;
    QString documento;
    QString descricaoErro;  // the whole description
    QString descricao;      // its first 250 characters, as the database cut them
};

// The text of Q_Inconsistencia: every column of the table and the first 250
// characters of the description, by date and then kind of document.
std::vector<std::string> inconsistencyQueryLines();

// Every row of an open query, read to the end.
std::vector<Inconsistency> readInconsistencies(platform::db::Query& query);

// The rows the printed report walks, read where they are held (the grid's
// rows), so the report always prints what the grid shows. Columns:
// CODIGO_EMPRESA, DATA, CHAVE, ESPECIE, DOCUMENTO, DESCRICAO_ERRO, DESCRICAO.
class InconsistencyPipeline : public platform::report::DataPipeline {
public:
    explicit InconsistencyPipeline(const std::vector<Inconsistency>& rows) : rows_(rows) {}

    int columnCount() const override;
    QString columnName(int column) const override;
    bool first() override;
    bool next() override;
    QVariant value(int column) const override;

private:
    const std::vector<Inconsistency>& rows_;
    std::size_t current_ = 0;
};

// The grid's footer: "Total:" followed by the count with the thousands
// separator of the module's number format ("Total:1.234").
QString totalText(int count);

}  // namespace errors
