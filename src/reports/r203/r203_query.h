#pragma once
#include <string>
#include <vector>

// The lines of the R203 report query (Q_RelatorioCarregamento) as designed.
const std::vector<std::string>& R203QueryLines();

// The lines of the company list (Q_Empresa): the companies the database user
// may see, shown as "(NN) name", ordered by name.
const std::vector<std::string>& R203EmpresaQueryLines();
