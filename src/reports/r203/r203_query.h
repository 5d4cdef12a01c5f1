#pragma once
#include <string>
#include <vector>

// The lines of the R203 report query (Q_RelatorioCarregamento) as designed.
const std::vector<std::string>& R203QueryLines();

// The lines of the company list (Q_Empresa): the companies the database user
// may see, shown as "(NN) name", ordered by name.
const std::vector<std::string>& R203EmpresaQueryLines();

// The manifest search of the R203 window: the open manifests of company
// whose departure lies between the dates from and to ("dd/mm/yyyy"), the
// newest first, as "Romaneio" and "Data". With no dates (a manifest was
// chosen, which empties them) every open manifest of the company.
std::string R203ManifestSearchSql(const std::string& company, const std::string& from, const std::string& to);
