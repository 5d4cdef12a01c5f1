#pragma once
#include "reports/report_description.h"

// R203 without a window, as `relatorios r203` runs it: a billing period
// (--from dd/mm/yyyy --to dd/mm/yyyy) or one loading manifest (--manifest N),
// checked as the window checks them.
reports::HeadlessRunner r203HeadlessRunner();
