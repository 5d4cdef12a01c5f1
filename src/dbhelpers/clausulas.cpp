/*
 * Switches named stretches of SQL between live code and comment by swapping the markers that frame
 * them, one name after another, so a later name searches the text the earlier ones left.
 */
#include "dbhelpers/clausulas.h"

#include "dbhelpers/query_helpers.h"
#include "platform/db/query.h"

std::string AtivaClausulasTexto(std::string texto, const std::vector<std::string>& nomes, bool ativar) {
    for (const std::string& n : nomes) {
        const std::string on_start = "/*" + n + "(I)*/", on_end = "/*" + n + "(F)*/";
        const std::string off_start = "/*" + n + "(R)", off_end = n + "(R)*/";
        const std::string& searchedStart = ativar ? off_start : on_start;
        const std::string& searchedEnd = ativar ? off_end : on_end;
        const std::string& newStart = ativar ? on_start : off_start;
        const std::string& newEnd = ativar ? on_end : off_end;
        // Each round swaps the first pair found and searches again from the start, which reaches
        // further clauses of the same name. When either marker is missing, the name is done.
        for (;;) {
            const std::size_t start = texto.find(searchedStart);
            const std::size_t end = texto.find(searchedEnd);
            if (start == std::string::npos || end == std::string::npos) break;
            // An end marker before its start marker frames nothing; replacing
            // would never finish, so this name is left as it is.
            if (end < start) break;
            const std::size_t regionEnd = end + searchedEnd.size();
            std::string region = texto.substr(start, regionEnd - start);
            region = SubstituiTodos(region, searchedStart, newStart);
            region = SubstituiTodos(region, searchedEnd, newEnd);
            // Pairs are halved from left to right, so a "::" already in the clause survives the
            // trip: it goes off as "::::" and comes back as "::".
            region = ativar ? SubstituiTodos(region, "::", ":") : SubstituiTodos(region, ":", "::");
            texto = texto.substr(0, start) + region + texto.substr(regionEnd);
        }
    }
    return texto;
}

void AtivaClausulas(platform::db::Query& query, const std::vector<std::string>& nomes, bool ativar) {
    query.setText(AtivaClausulasTexto(query.text(), nomes, ativar));
}
