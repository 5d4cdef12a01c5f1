#pragma once
// The banded report engine in one include:
//   Report, Band, Group and the elements      report.h, elements.h
//   DataPipeline, MemoryPipeline              data_pipeline.h
//   generate(), Generator                     generator.h   (pages laid out once, into display lists)
//   LiveGeneration                            live_generation.h (the same, driven by the event loop)
//   Document::pageCount(), paintPage()        document.h
//   writePdf(), writePng()                    output.h
//   print() on a printer                      printer_output.h (library platform_report_printer)
#include "platform/report/data_pipeline.h"
#include "platform/report/document.h"
#include "platform/report/elements.h"
#include "platform/report/generator.h"
#include "platform/report/live_generation.h"
#include "platform/report/output.h"
#include "platform/report/report.h"
