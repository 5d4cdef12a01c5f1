/*
 * Pins down, blank by blank, the SQL text that the search and report windows build, without a
 * database. Quoting comes first, then the conditions made with it, then whole queries. Those
 * queries are held as Lines, where two marker comments show where the WHERE and ORDER BY lines
 * belong, so a later search or title click can replace one and keep the other. OrdenaGradeText
 * works differently: it edits one string with CRLF line ends and remembers the sort direction in a
 * comment at its end.
 */
#include "forms/sql/sql_lines.h"

#include <gtest/gtest.h>

using namespace forms::sql;

TEST(SqlLines, QuotingDoublesTheQuotesInside) {
    EXPECT_EQ(quoteIdentifier("Data"), "\"Data\"");
    // Three quotes end the result: the inner one doubled, then the closing one.
    EXPECT_EQ(quoteIdentifier("Nº \"lote\""), "\"Nº \"\"lote\"\"\"");
    EXPECT_EQ(quoteLiteral("D'Ávila"), "'D''Ávila'");
    // The leading quote is doubled after the opening one, so the rest stays inside the literal.
    EXPECT_EQ(quoteLiteral("'; DROP TABLE x; --"), "'''; DROP TABLE x; --'");
    EXPECT_EQ(trimmed(" \t abc \r\n"), "abc");
    EXPECT_EQ(asciiUpper("açúcar x"), "AçúCAR X") << "accented letters stay as they are";
    EXPECT_EQ(asciiLower("AÇÚCAR X"), "aÇÚcar x");
}

// Each predicate ends in a blank, which is part of the expected text. Values are quoted even for
// numbers, and the blanks around " ab " are trimmed before the wildcards are added.
TEST(SqlLines, PredicadoByOperator) {
    struct Case {
        const char* op;
        // A string_view with an explicit length of 5 carries the NUL in "ab\0cd"; a plain C string
        // would end at "ab".
        std::string_view value;
        const char* predicate;
    };
    const Case cases[] = {
        {"Contendo", " ab ", "LIKE '%ab%' "},
        {"Iniciado", "ab", "LIKE 'ab%' "},
        {"Finalizado", "ab", "LIKE '%ab' "},
        {"=", "10", "= '10' "},
        {"<", "1", "< '1' "},
        {"<=", "1", "<= '1' "},
        {">", "1", "> '1' "},
        {">=", "1", ">= '1' "},
        {"<>", "O'Neil", "<> 'O''Neil' "},
        {"Iniciado", "", "LIKE '%' "},
        {"Contendo", "5%_", "LIKE '%5%_%' "},
        // pasted control characters are left out, a NUL included
        {"Contendo", std::string_view("ab\0cd", 5), "LIKE '%abcd%' "},
        {"=", "a\r\nb\t", "= 'ab' "},
    };
    // The message names operator and value, since all cases fail on this same line.
    for (const Case& c : cases) EXPECT_EQ(Predicado(c.op, c.value), c.predicate) << c.op << " " << c.value;
}

// Upper and Lower wrap the column in the SQL function, while the value is converted here for ASCII
// letters alone: "ação" becomes "AçãO". Identical leaves both sides as they are.
TEST(SqlLines, WhereLineByCaseOption) {
    EXPECT_EQ(whereLine("Nome", "ação", CaseOption::Upper, "Iniciado"), "WHERE Upper(\"Nome\") LIKE 'AçãO%' ");
    EXPECT_EQ(whereLine("Nome", "AÇÃO", CaseOption::Lower, "Contendo"), "WHERE Lower(\"Nome\") LIKE '%aÇÃo%' ");
    EXPECT_EQ(whereLine("Código", "Ab", CaseOption::Identical, "="), "WHERE \"Código\" = 'Ab' ");
}

TEST(SqlLines, SearchQueryKeepsExactlyOneWhereLineAndItsOrdering) {
    // The blanks around the order field are trimmed before it is quoted.
    Lines lines = wrapForSearch("select 1 as \"A\" from dual", "  A  ");
    EXPECT_EQ(lines, (Lines{"SELECT * FROM (", "select 1 as \"A\" from dual", ")", "/* Clausula WHERE */",
                            "/* Clausula ORDER BY */", "ORDER BY \"A\""}));
    EXPECT_EQ(wrapForSearch("q").size(), 5u) << "no ORDER BY line without an order field";

    replaceWhereLine(lines, "WHERE first");
    // The second call takes the place of the first condition instead of adding a line.
    replaceWhereLine(lines, "WHERE second");
    EXPECT_EQ(lines, (Lines{"SELECT * FROM (", "select 1 as \"A\" from dual", ")", "/* Clausula WHERE */",
                            "WHERE second", "/* Clausula ORDER BY */", "ORDER BY \"A\""}));

    orderByColumn(lines, "B", false);
    orderByColumn(lines, "B", false);
    EXPECT_EQ(lines, (Lines{"SELECT * FROM (", "select 1 as \"A\" from dual", ")", "/* Clausula WHERE */",
                            "WHERE second", "/* Clausula ORDER BY */", "ORDER BY \"B\""}))
        << "a title click keeps the WHERE line and replaces the ordering";
    replaceWhereLine(lines, "WHERE third");
    EXPECT_EQ(lines.back(), "ORDER BY \"B\"") << "a search keeps the ordering";
    // Index 4 follows the three wrapper lines and the WHERE marker at index 3.
    EXPECT_EQ(lines[4], "WHERE third");
}

TEST(SqlLines, BaseWindowOrderingAddsBothMarkersWhenMissing) {
    // Neither marker is present, so both are appended, the WHERE marker first.
    Lines lines{"SELECT a, b", "FROM t"};
    orderByColumn(lines, "a\"b", true);
    const Lines expected{"SELECT a, b", "FROM t", "/* Clausula WHERE */", "/* Clausula ORDER BY */",
                         "ORDER BY \"a\"\"b\""};
    EXPECT_EQ(lines, expected);
    orderByColumn(lines, "a\"b", true);
    EXPECT_EQ(lines, expected) << "clicking the same title twice gives the same text";
    // The marker stands mid-line here. The whole line goes, its SELECT included, and so does the
    // tail after it.
    Lines marked{"SELECT a FROM t /* Clausula ORDER BY */ ORDER BY x", "-- tail"};
    orderByColumn(marked, "a", true);
    EXPECT_EQ(marked, (Lines{"/* Clausula ORDER BY */", "ORDER BY \"a\""}))
        << "the marker line is dropped with everything after it, wherever the marker stands in it";
}

TEST(SqlLines, ReportQueryAndActiveFilter) {
    EXPECT_EQ(wrapForReport("q"),
              (Lines{"SELECT T.*  FROM (", "q", ") T ", "/* Clausula WHERE */", "/* Clausula ORDER BY */"}));
    // The text starts with AND, so it has to follow an existing condition. Asking for both active
    // and inactive rows needs no filter and gives an empty text.
    EXPECT_EQ(activeFilterLine("ATIVO", true, false), " AND \"ATIVO\" = 1 ");
    EXPECT_EQ(activeFilterLine("ATIVO", false, true), " AND \"ATIVO\" = 0 ");
    EXPECT_EQ(activeFilterLine("ATIVO", true, true), "");
}

TEST(SqlLines, OrdenaGradeTogglesTheDirectionAndKeepsTheCondition) {
    const std::string base = "select * from t\r\nwhere upper(nome) like :WordSearch\r\n";
    const std::string first = OrdenaGradeText(base, "NOME");
    // The final CRLF is gone and a blank now stands before "where".
    EXPECT_EQ(first, "select * from t\r\n where upper(nome) like :WordSearch order by \"NOME\" ASC /* ORDER ASC */");
    // The CRLF is put back before each further click, so the input ends as the base text does.
    // ORDER ASC in the comment then turns into DESC.
    const std::string second = OrdenaGradeText(first + "\r\n", "NOME");
    // The head keeps the blank before "where", so each click adds one.
    EXPECT_EQ(second,
              "select * from t\r\n  where upper(nome) like :WordSearch order by \"NOME\" DESC /* ORDER DESC */");
    const std::string third = OrdenaGradeText(second + "\r\n", "NOME");
    EXPECT_EQ(third, "select * from t\r\n   where upper(nome) like :WordSearch order by \"NOME\" ASC /* ORDER ASC */");
    // Another column starts at ASC, although the text passed in was sorted DESC.
    const std::string other = OrdenaGradeText(second + "\r\n", "CODIGO");
    EXPECT_EQ(other,
              "select * from t\r\n   where upper(nome) like :WordSearch order by \"CODIGO\" ASC /* ORDER ASC */");

    EXPECT_EQ(OrdenaGradeText("select a from t\r\n", "a"), "select a from t\r\n order by \"a\" ASC /* ORDER ASC */");
    // The old ordering is found in capitals too. Two blanks remain: the one that stood before
    // ORDER and the one that comes with the new clause.
    EXPECT_EQ(OrdenaGradeText("select a from t ORDER BY x\r\n", "a"),
              "select a from t  order by \"a\" ASC /* ORDER ASC */");
    // There is no direction comment here, so the ordering is removed instead of turned to DESC,
    // and the blank before it stays.
    EXPECT_EQ(OrdenaGradeText("select a from t order by \"a\"\r\n", "a"), "select a from t ")
        << "an old ordering equal to the clicked column is dropped";
}
