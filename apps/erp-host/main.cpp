/*
 * Passes the process's arguments to runErpHost and returns its status.
 */
#include "erp_host_program.h"

int main(int argc, char** argv) { return runErpHost(argc, argv); }
