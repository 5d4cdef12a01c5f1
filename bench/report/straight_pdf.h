#pragma once
#include <QString>

#include "platform/report/document.h"

// The same page contents drawn the plain way: QPainter::drawText with a QFont
// for every text, straight into a QPdfWriter. The yardstick for the engine's
// PDF output.
void writeStraightPdf(const platform::report::Document& document, const QString& path);
