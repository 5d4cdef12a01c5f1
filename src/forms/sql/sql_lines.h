#pragma once
#include <string>
#include <string_view>
#include <vector>

// The SQL texts of the base windows and search dialogs, built as lists of
// lines. What a user types reaches SQL only as a string literal with its
// quotes doubled (or as a bound parameter); column names only as quoted
// identifiers.
namespace forms::sql {

using Lines = std::vector<std::string>;

inline constexpr std::string_view kWhereMarker = "/* Clausula WHERE */";
inline constexpr std::string_view kOrderByMarker = "/* Clausula ORDER BY */";

// "name" with every double quote inside doubled.
std::string quoteIdentifier(std::string_view name);
// 'text' with every single quote inside doubled and control characters
// (a NUL, a line break, a tab) left out: a pasted search text cannot cut the
// statement or split its line.
std::string quoteLiteral(std::string_view text);
// Without leading and trailing blanks and control characters.
std::string trimmed(std::string_view text);
// Letters a-z to A-Z (or the reverse); every other character, accented
// letters included, unchanged.
std::string asciiUpper(std::string_view text);
std::string asciiLower(std::string_view text);

// Index of the last line that contains marker anywhere; -1 when none does.
int lastLineContaining(const Lines& lines, std::string_view marker);

// "ORDER BY " and the column as a quoted identifier.
std::string orderByLine(std::string_view column);

// Title-click ordering: drops the last ORDER BY marker line and every line
// after it, then appends the marker and the ORDER BY line of column. With
// no ORDER BY marker present, the base windows first append the WHERE
// marker (addWhereMarkerWhenMissing); the search dialogs always have both.
void orderByColumn(Lines& lines, std::string_view column, bool addWhereMarkerWhenMissing);

// The search dialog's query: the caller's SQL as an inline view with the two
// markers, ordered at the start by orderField when it is not blank.
Lines wrapForSearch(const std::string& callerSql, std::string_view orderField = {});

// The predicate that follows the column expression of a WHERE line:
// "Contendo" LIKE '%v%', "Iniciado" LIKE 'v%', "Finalizado" LIKE '%v',
// any other operator text itself with 'v'; v is valor without surrounding
// blanks, as a literal. Each predicate ends with a blank.
std::string Predicado(std::string_view operador, std::string_view valor);

enum class CaseOption { Upper, Lower, Identical };

// "WHERE Upper("C") LIKE 'ABC%' ": the column expression by the case option
// (the search text turned to the same case), a blank, the predicate.
std::string whereLine(std::string_view column, std::string_view searchText, CaseOption option,
                      std::string_view operador);

// Puts whereLine under the last WHERE marker, replacing what stood between
// it and the ORDER BY marker; an ORDER BY line stays.
void replaceWhereLine(Lines& lines, const std::string& where);

// The multi-select dialog's query: "SELECT T.*  FROM (", the caller's SQL,
// ") T ", the two markers.
Lines wrapForReport(const std::string& callerSql);

// The active-flag line of the multi-select dialog: AND column = 1 (active
// only), = 0 (inactive only), or an empty line when both are wanted.
std::string activeFilterLine(std::string_view column, bool ativos, bool inativos);

// The title-click ordering of the first-generation search dialog on the
// query's whole text S: keeps the head and WHERE condition, toggles the
// ordering by column between ascending and descending. One line comes back.
std::string OrdenaGradeText(std::string_view S, std::string_view column);

}  // namespace forms::sql
