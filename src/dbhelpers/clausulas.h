#pragma once
#include <string>
#include <vector>

namespace platform::db {
class Query;
}

// Switches named optional clauses of a query's SQL off or on. A clause N is
// framed by "/*N(I)*/" and "/*N(F)*/" while on; off, it becomes one comment
// from "/*N(R)" to "N(R)*/" with every colon inside doubled, so its
// parameters leave the query's parameter list. Names are case-sensitive; a
// name may frame several clauses. The text is written back in any case,
// which closes the query and derives its parameters anew.
void AtivaClausulas(platform::db::Query& query, const std::vector<std::string>& nomes, bool ativar);

// The same switch on a plain text, for callers that hold no query.
std::string AtivaClausulasTexto(std::string texto, const std::vector<std::string>& nomes, bool ativar);
