#include "errors/inconsistency_rows.h"

#include "platform/core/day_count.h"
#include "platform/db/query.h"
#include "platform/i18n/format_settings.h"

#include <cmath>

namespace errors {

using platform::db::Value;
using platform::db::ValueKind;

std::vector<std::string> inconsistencyQueryLines() {
    return {"select i.*,",
            "       substr(i.descricao_erro, 1, 250) descricao",
            "  from dorvel_fis.inconsistencia_contabilizacao i",
            "order by i.data,",
            "         i.especie",
            " "};
}

namespace {

Value asDate(const Value& value) {
    if (value.kind() != ValueKind::Text) return value;
    if (const auto days = platform::dayCountFromIso(value.toString())) return Value(platform::db::DateTime{*days});
    return value;
}

QString text(const platform::db::Query& query, const char* field) {
    return QString::fromStdString(query.field(field).toString());
}

}  // namespace

std::vector<Inconsistency> readInconsistencies(platform::db::Query& query) {
    std::vector<Inconsistency> rows;
    for (; !query.eof(); query.next()) {
        Inconsistency row;
        row.codigoEmpresa = query.field("CODIGO_EMPRESA");
        row.data = asDate(query.field("DATA"));
        row.chave = query.field("CHAVE");
        row.especie = text(query, "ESPECIE");
        row.documento = text(query, "DOCUMENTO");
        row.descricaoErro = text(query, "DESCRICAO_ERRO");
        row.descricao = text(query, "DESCRICAO");
        rows.push_back(std::move(row));
    }
    return rows;
}

QVariant toVariant(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Null: return {};
        case ValueKind::Integer: return QVariant(qint64(value.toInt()));
        case ValueKind::Float: return QVariant(value.toDouble());
        case ValueKind::Text: return QVariant(QString::fromStdString(value.toString()));
        case ValueKind::DateTime: {
            const double days = value.toDateTime().days;
            if (days == std::floor(days)) return QVariant(platform::dateFromDayCount(days));
            return QVariant(platform::dateTimeFromDayCount(days));
        }
        case ValueKind::Blob: {
            const auto& blob = value.toBlob();
            return QVariant(QByteArray(reinterpret_cast<const char*>(blob.data()), qsizetype(blob.size())));
        }
    }
    return {};
}

namespace {
const QStringList kPipelineColumns{"CODIGO_EMPRESA", "DATA",           "CHAVE",    "ESPECIE",
                                   "DOCUMENTO",      "DESCRICAO_ERRO", "DESCRICAO"};
}  // namespace

int InconsistencyPipeline::columnCount() const { return int(kPipelineColumns.size()); }

QString InconsistencyPipeline::columnName(int column) const { return kPipelineColumns.value(column); }

bool InconsistencyPipeline::first() {
    current_ = 0;
    return !rows_.empty();
}

bool InconsistencyPipeline::next() {
    if (current_ < rows_.size()) ++current_;
    return current_ < rows_.size();
}

QVariant InconsistencyPipeline::value(int column) const {
    if (current_ >= rows_.size()) return {};
    const Inconsistency& row = rows_[current_];
    switch (column) {
        case 0: return toVariant(row.codigoEmpresa);
        case 1: return toVariant(row.data);
        case 2: return toVariant(row.chave);
        case 3: return row.especie;
        case 4: return row.documento;
        case 5: return row.descricaoErro;
        case 6: return row.descricao;
    }
    return {};
}

QString totalText(int count) { return QStringLiteral("Total:") + platform::i18n::formatGrouped(count, 0); }

}  // namespace errors
