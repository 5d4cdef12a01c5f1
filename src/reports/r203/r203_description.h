#pragma once
#include "reports/report_description.h"

class QDialog;
class QWidget;

// "R203 - Relatório de Carregamento": its name, title and run without a
// window (r203_core).
reports::ReportDescription describeR203();

// A new R203 window owned by `owner`, not shown yet (r203, with the windows).
QDialog* createR203Window(QWidget* owner);
