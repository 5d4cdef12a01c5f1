#pragma once
#include <string>

// Reads the connection parameters the host left for this database session
// (rows of dorvel.dorvel_session whose NAME begins with "*BDE*"), deletes
// them, and returns them as a parameter list text: one "NAME=VALUE" entry per
// row in N_VALUE order, "*BDE*" removed from the name, each entry followed by
// CR LF. Runs on the connection attached to the host's handle.
std::string LeParametrosSessao();
