/*
 * Fills the description by position, so the three values must keep their order.
 */
#include "reports/r203/r203_description.h"

#include "reports/r203/r203_headless.h"

reports::ReportDescription describeR203() {
    return {"r203", QStringLiteral("R203 - Relatório de Carregamento"), r203HeadlessRunner()};
}
