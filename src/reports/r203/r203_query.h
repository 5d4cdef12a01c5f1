#pragma once
#include <string>
#include <vector>

// The lines of the R203 report query (Q_RelatorioCarregamento) as designed.
const std::vector<std::string>& R203QueryLines();
