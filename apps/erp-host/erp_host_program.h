#pragma once

// erp-host: a small ERP host. Opens a database as a user, hands the
// connection to the report module and drives it through its three exports.
// The whole program, from its command line to its exit status; main() only
// calls it (tests run it in a process of their own as a person would use it).
int runErpHost(int argc, char** argv);
