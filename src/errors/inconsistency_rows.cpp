/*
 * Loads the accounting inconsistencies into memory and lends them to the report.
 * readInconsistencies copies the rows of the opened query into a vector, and InconsistencyPipeline
 * walks such a vector with a cursor. The pipeline keeps a reference, so the vector must outlive
 * it, and first() has to restart the walk after the rows change.
 */
#include "errors/inconsistency_rows.h"

#include "platform/db/query.h"
#include "platform/i18n/format_settings.h"
#include "report_data/field_text.h"

namespace errors {

using platform::db::Value;

// The alias descricao must stay: readInconsistencies reads the shortened text under that name,
// next to the full descricao_erro that i.* brings.
std::vector<std::string> inconsistencyQueryLines() {
    return {"select i.*,",
            "       substr(i.descricao_erro, 1, 250) descricao",
            "  from dorvel_fis.inconsistencia_contabilizacao i",
            "order by i.data,",
            "         i.especie",
            " "};
}

namespace {

QString text(const platform::db::Query& query, const char* field) {
    return QString::fromStdString(query.field(field).toString());
}

}  // namespace

// Starts at the query's current row and leaves the query at its end, so a second call without
// reopening returns nothing.
std::vector<Inconsistency> readInconsistencies(platform::db::Query& query) {
    std::vector<Inconsistency> rows;
    for (; !query.eof(); query.next()) {
        Inconsistency row;
        row.codigoEmpresa = query.field("CODIGO_EMPRESA");
        row.data = query.field("DATA");
        row.chave = query.field("CHAVE");
        row.especie = text(query, "ESPECIE");
        row.documento = text(query, "DOCUMENTO");
        row.descricaoErro = text(query, "DESCRICAO_ERRO");
        row.descricao = text(query, "DESCRICAO");
        rows.push_back(std::move(row));
    }
    return rows;
}

namespace {
// The positions here are the case numbers in value(); DESCRICAO_ERRO, for instance, is 5 in both.
// Change them together.
const QStringList kPipelineColumns{"CODIGO_EMPRESA", "DATA",           "CHAVE",    "ESPECIE",
                                   "DOCUMENTO",      "DESCRICAO_ERRO", "DESCRICAO"};
}  // namespace

int InconsistencyPipeline::columnCount() const { return int(kPipelineColumns.size()); }

// QStringList::value gives an empty string for a position outside the list.
QString InconsistencyPipeline::columnName(int column) const { return kPipelineColumns.value(column); }

bool InconsistencyPipeline::first() {
    current_ = 0;
    return !rows_.empty();
}

// The cursor stops one past the last row: with two rows it goes from 0 to 1 (true), then to 2
// (false), and stays there.
bool InconsistencyPipeline::next() {
    if (current_ < rows_.size()) ++current_;
    return current_ < rows_.size();
}

QVariant InconsistencyPipeline::value(int column) const {
    // Covers an empty list and a finished walk, where there is no row to read.
    if (current_ >= rows_.size()) return {};
    const Inconsistency& row = rows_[current_];
    switch (column) {
        case 0:
            return report_data::toVariant(row.codigoEmpresa);
        case 1:
            return report_data::toVariant(row.data);
        case 2:
            return report_data::toVariant(row.chave);
        case 3:
            return row.especie;
        case 4:
            return row.documento;
        case 5:
            return row.descricaoErro;
        case 6:
            return row.descricao;
    }
    return {};
}

QString totalText(int count) { return QStringLiteral("Total:") + platform::i18n::formatGrouped(count, 0); }

}  // namespace errors
