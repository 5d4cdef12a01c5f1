// How long one translation takes. The engine translates every statement it
// runs, so the 139-line report query must take well under a millisecond.
#include "platform/db/dialect/oracle_to_sqlite.h"
#include "reports/r203/r203_query.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

using platform::db::dialect::OracleToSqlite;

namespace {

// The module's own report query, its lines joined as the query layer joins them.
std::string reportQueryText() {
    std::string text;
    // Every line gets CRLF, the last one too, so the text ends in a line break.
    for (const std::string& line : R203QueryLines()) text += line + "\r\n";
    return text;
}

// The query layer's work: ":name" -> "?N" (names in order of appearance).
std::string withPlaceholders(const std::string& sql) {
    // A name's index here plus one is its placeholder number, so names must only be appended and
    // never reordered.
    std::vector<std::string> names;
    std::string out;
    for (std::size_t i = 0; i < sql.size();) {
        // A colon starts a parameter only when a letter, digit or underscore follows. Others, as
        // in ":=" or at the end of the text, are copied unchanged.
        if (sql[i] == ':' && i + 1 < sql.size() &&
            (std::isalnum(static_cast<unsigned char>(sql[i + 1])) || sql[i + 1] == '_')) {
            std::size_t j = i + 1;
            while (j < sql.size() && (std::isalnum(static_cast<unsigned char>(sql[j])) || sql[j] == '_')) ++j;
            std::string name = sql.substr(i + 1, j - i - 1);
            // Lower-casing makes :Empresa and :EMPRESA one parameter with one number.
            std::transform(name.begin(), name.end(), name.begin(), ::tolower);
            auto it = std::find(names.begin(), names.end(), name);
            // insert() returns an iterator to the new element, valid even if the vector has moved
            // its storage, so the subtraction below works for old and new names alike. For
            // example, ":a = :b or :A" becomes "?1 = ?2 or ?1".
            if (it == names.end()) it = names.insert(names.end(), name);
            out += "?" + std::to_string(it - names.begin() + 1);
            i = j;
        } else {
            out += sql[i++];
        }
    }
    return out;
}

// Times each call on its own and reports order statistics, which a few slow rounds disturb less
// than a mean. rounds must be at least 1, since the figures are read from the sorted vector
// without an empty check.
void measure(const OracleToSqlite& tr, const char* label, const std::string& sql, int rounds) {
    std::size_t sink = 0;
    for (int i = 0; i < 50; ++i) sink += tr.translate(sql).size();  // warm up
    std::vector<double> micros;
    micros.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        sink += tr.translate(sql).size();
        const auto t1 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    // Sorting turns percentiles into indexes: with 2000 rounds the median is element 1000 and p95
    // is element 1900. Printing a digit of sink uses the results, so the calls can't be dropped as
    // dead code.
    std::sort(micros.begin(), micros.end());
    std::printf("%-44s %6zu chars  median %8.1f us  p95 %8.1f us  min %8.1f us  (%zu)\n", label, sql.size(),
                micros[micros.size() / 2], micros[micros.size() * 95 / 100], micros.front(), sink % 10);
}

}  // namespace

int main() {
    const OracleToSqlite tr({{"dorvel.pkg_dorvel.get_empresa", "dorvel.pkg_dorvel.set_empresa",
                              "dorvel.permissao_empresa", "dorvel.set_nls_parameters", "dorvel.pkg_erro.mensagem_erro"},
                             {"dorvel.dorvel_session", "dorvel_fis.inconsistencia_contabilizacao"}});
    const std::string report = reportQueryText();
    std::printf("Oracle-dialect translation, %d rounds each\n", 2000);
    // The placeholder conversion runs while the argument is built, outside the timed calls. The
    // other statements need none: they have no parameters or already use ?1.
    measure(tr, "R203 report query (139 lines)", withPlaceholders(report), 2000);
    measure(tr, "company list (5 lines)",
            "select /*PRG# 351*/ codigo_empresa,\r\n       '('||to_char(codigo_empresa,'09')||') '||razao_social "
            "razao_social\r\nfrom dorvel_fis.empresa\r\nwhere DORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1\r\n"
            "order by empresa.razao_social\r\n",
            2000);
    measure(tr, "anonymous block", "BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(?1); END;", 2000);
    measure(tr, "server date", "SELECT SYSDATE \"Data\" FROM DUAL", 2000);
    return 0;
}
