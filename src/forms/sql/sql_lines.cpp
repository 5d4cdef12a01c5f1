/*
 * Builds and edits the SQL text of the searches as a list of lines. The wrap functions put the
 * caller's query in a subselect and add marker lines; replaceWhereLine and orderByColumn later
 * find those markers and replace what belongs to them, so the markers must stay in the text
 * between calls. Column names and search values pass through the quoting functions on their way
 * in. OrdenaGradeText works without markers, on one plain string.
 */
#include "forms/sql/sql_lines.h"

#include <algorithm>

namespace forms::sql {

namespace {
// The cast matters where char is signed: bytes of UTF-8 letters would be negative and count as
// blank.
bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

// 0-based position of needle in haystack, ignoring the case of ASCII letters;
// npos when absent.
std::size_t findNoCase(std::string_view haystack, std::string_view needle) {
    // Lower-casing changes no lengths, so the position found also holds in the original text.
    const std::string h = asciiLower(haystack);
    return h.find(asciiLower(needle));
}

// Removes one line break at most, taking "\r\n" as one: "a\r\n" gives "a", and "a\n\n" gives
// "a\n".
std::string withoutFinalLineBreak(std::string_view text) {
    if (text.size() >= 2 && text.substr(text.size() - 2) == "\r\n") text.remove_suffix(2);
    else if (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    return std::string(text);
}

// Takes the characters from `from` up to but not including `to`. The check comes first because
// string_view::substr throws when the start lies past the end.
std::string substr(std::string_view text, std::size_t from, std::size_t to) {
    if (from >= text.size() || to <= from) return {};
    return std::string(text.substr(from, std::min(to, text.size()) - from));
}
}  // namespace

std::string quoteIdentifier(std::string_view name) {
    std::string quoted = "\"";
    for (char c : name) {
        // A quote inside the name is doubled: A"B becomes "A""B".
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

std::string quoteLiteral(std::string_view text) {
    std::string quoted = "'";
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) continue;  // the literal stays one line of text
        // Doubling keeps a quote inside the literal: O'Neil becomes 'O''Neil'.
        if (c == '\'') quoted += '\'';
        quoted += c;
    }
    return quoted + '\'';
}

std::string trimmed(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
    return std::string(text);
}

// Changes a to z only and leaves the bytes of accented letters alone, so "ação" becomes "AçãO".
std::string asciiUpper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return out;
}

std::string asciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return out;
}

// Searches from the end, so the wrapper's marker is found before the same text inside the caller's
// SQL, which stands further up.
int lastLineContaining(const Lines& lines, std::string_view marker) {
    for (int i = int(lines.size()) - 1; i >= 0; --i)
        if (lines[std::size_t(i)].find(marker) != std::string::npos) return i;
    return -1;
}

std::string orderByLine(std::string_view column) { return "ORDER BY " + quoteIdentifier(column); }

void orderByColumn(Lines& lines, std::string_view column, bool addWhereMarkerWhenMissing) {
    const int order = lastLineContaining(lines, kOrderByMarker);
    // Everything from the marker down is dropped, so the ordering has to be the last part of the
    // text. The WHERE lines stand above it and stay.
    if (order >= 0) lines.erase(lines.begin() + order, lines.end());
    else if (addWhereMarkerWhenMissing) lines.emplace_back(kWhereMarker);
    lines.emplace_back(kOrderByMarker);
    lines.push_back(orderByLine(column));
}

Lines wrapForSearch(const std::string& callerSql, std::string_view orderField) {
    // The caller's SQL is one entry even if it holds line breaks, so the WHERE marker is at index
    // 3 and the ORDER BY marker at 4.
    Lines lines{"SELECT * FROM (", callerSql, ")", std::string(kWhereMarker), std::string(kOrderByMarker)};
    const std::string field = trimmed(orderField);
    // With a blank field only the marker remains, and orderByColumn can use it later.
    if (!field.empty()) lines.push_back(orderByLine(field));
    return lines;
}

// The value is trimmed before the % signs are added, so " ana " with "Iniciado" gives LIKE 'ana%'.
// Other operators stand before the quoted value as they are: "<=" with "10" gives <= '10'.
std::string Predicado(std::string_view operador, std::string_view valor) {
    const std::string v = trimmed(valor);
    if (operador == "Contendo") return "LIKE " + quoteLiteral("%" + v + "%") + " ";
    if (operador == "Iniciado") return "LIKE " + quoteLiteral(v + "%") + " ";
    if (operador == "Finalizado") return "LIKE " + quoteLiteral("%" + v) + " ";
    return std::string(operador) + " " + quoteLiteral(v) + " ";
}

// Column and value are brought to the same case, so that the comparison ignores it. NOME, "ana",
// Upper and "Iniciado" give WHERE Upper("NOME") LIKE 'ANA%'.
std::string whereLine(std::string_view column, std::string_view searchText, CaseOption option,
                      std::string_view operador) {
    std::string expression, value;
    switch (option) {
        case CaseOption::Upper:
            expression = "Upper(" + quoteIdentifier(column) + ")";
            value = asciiUpper(searchText);
            break;
        case CaseOption::Lower:
            expression = "Lower(" + quoteIdentifier(column) + ")";
            value = asciiLower(searchText);
            break;
        case CaseOption::Identical:
            expression = quoteIdentifier(column);
            value = std::string(searchText);
            break;
    }
    return "WHERE " + expression + " " + Predicado(operador, value);
}

void replaceWhereLine(Lines& lines, const std::string& where) {
    const int w = lastLineContaining(lines, kWhereMarker);
    const int o = lastLineContaining(lines, kOrderByMarker);
    if (w < 0) {
        lines.emplace_back(kWhereMarker);
        lines.push_back(where);
        return;
    }
    if (o > w) lines.erase(lines.begin() + w, lines.begin() + o);
    lines.insert(lines.begin() + w, std::string(kWhereMarker));
    lines.insert(lines.begin() + w + 1, where);
}

Lines wrapForReport(const std::string& callerSql) {
    // The alias T is what T.* refers to. No ordering is given yet, only its marker.
    return {"SELECT T.*  FROM (", callerSql, ") T ", std::string(kWhereMarker), std::string(kOrderByMarker)};
}

// The line begins with AND, so it must follow a WHERE condition. Both choices or neither mean no
// restriction, and the result is empty.
std::string activeFilterLine(std::string_view column, bool ativos, bool inativos) {
    if (ativos && !inativos) return " AND " + quoteIdentifier(column) + " = 1 ";
    if (inativos && !ativos) return " AND " + quoteIdentifier(column) + " = 0 ";
    return {};
}

// Orders by the column, switching between ascending and descending on repeated calls. The old text
// is cut into head, condition and ordering, then put together again with the new ordering.
std::string OrdenaGradeText(std::string_view S, std::string_view column) {
    // Positions as the ordering rule counts them: 1-based, 0 when absent.
    const std::size_t wFound = findNoCase(S, "where");
    const std::size_t oFound = findNoCase(S, "order by");
    const std::size_t w = wFound == std::string::npos ? 0 : wFound + 1;
    const std::size_t o = oFound == std::string::npos ? 0 : oFound + 1;

    std::string head(S), condition, oldOrdering;
    if (w && !o) {
        // w counts from 1, so w + 5 skips the word and one character after it. In "select * from t
        // where A = 1", w is 17 and the condition starts at index 22. The min keeps substr from
        // throwing when the text ends with the word.
        condition = withoutFinalLineBreak(S.substr(std::min(S.size(), w + 5)));
        head = std::string(S.substr(0, w - 1));
    } else if (o && !w) {
        oldOrdering = withoutFinalLineBreak(S.substr(std::min(S.size(), o + 8)));
        head = std::string(S.substr(0, o - 1));
    } else if (w && o) {
        condition = substr(S, w + 5, o - 1);
        oldOrdering = withoutFinalLineBreak(S.substr(std::min(S.size(), o + 8)));
        head = std::string(S.substr(0, w - 1));
    }

    std::string N = head;
    if (!trimmed(condition).empty()) N += " where " + trimmed(condition);
    const std::string Q = quoteIdentifier(column);
    // The comment written after the direction is what the next call recognises: an ascending order
    // on this column turns to DESC, anything else to ASC.
    const bool ascendingNow = S.find(" order by " + Q + " ASC /* ORDER ASC */") != std::string_view::npos;
    const std::string direction = ascendingNow ? " DESC /* ORDER DESC */" : " ASC /* ORDER ASC */";
    // An old ordering that is just the quoted column, with no direction, is removed and not
    // replaced.
    if (oldOrdering != Q) N += " order by " + Q + direction;
    return N;
}

}  // namespace forms::sql
