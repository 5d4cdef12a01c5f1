#pragma once
#include "reports/report_description.h"

#include <QStringList>
#include <string>

// relatorios NAME ...: a report run without a screen, to a PDF file or PNG
// pages. What every report's command shares lives here: the login (--db,
// --user, the password, --company, --language), the output (--pdf FILE or
// --png DIR, PNG files NAME-001.png ...), progress on the terminal and the
// figures line on standard error; the report adds its own options
// (reports::HeadlessRunner).

// The command's usage line and its options, for --help.
std::string reportCommandHelp(const reports::ReportDescription& report);

// Runs the command with the arguments after its name; the exit status:
// 0 written, 1 refused or failed (the exception's message), 2 a wrong
// command line (said on standard error with the usage).
int runReportCommand(const reports::ReportDescription& report, int argc, char** argv, const QStringList& args);
