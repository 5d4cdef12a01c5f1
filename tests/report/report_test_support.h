#pragma once
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <memory>
#include <vector>

#include "platform/report/data_pipeline.h"
#include "platform/report/document.h"
#include "platform/report/report.h"

namespace report_test {

// A word as pdftotext -bbox reads it back, in millimetres from the page's top-left.
struct PdfWord {
    int page = 0;  // from 1
    QString text;
    double left = 0, top = 0, right = 0, bottom = 0;
};

// Runs a program and returns its standard output; fails the test when it cannot run.
QString runTool(const QString& program, const QStringList& arguments);

std::vector<PdfWord> pdfWords(const QString& pdfPath);
std::vector<PdfWord> wordsOnPage(const std::vector<PdfWord>& words, int page);
// The first word with this text (on a page, when page > 0); nullptr when none.
const PdfWord* findWord(const std::vector<PdfWord>& words, const QString& text, int page = 0);
int countWords(const std::vector<PdfWord>& words, const QString& text, int page = 0);
// Plain text of one page (pdftotext -layout).
QString pdfPageText(const QString& pdfPath, int page);
int pdfPageCount(const QString& pdfPath);

// A folder that lives as long as the test.
QString tempPath(const QString& fileName);

// Writes the document as PDF into the test's folder and returns the path.
QString writeTestPdf(const platform::report::Document& document, const QString& fileName);

}  // namespace report_test
