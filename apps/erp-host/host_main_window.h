#pragma once
#include "host_options.h"

class ErpSession;

// Shows the ERP's main window with the report menu until the user closes
// it; the module is loaded, synchronised and released around it.
int runMainWindow(const HostOptions& options, ErpSession& session);
