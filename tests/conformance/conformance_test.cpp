// What the module's SQL means, one row per case: each statement runs
// unchanged through the database layer on the embedded engine and on the
// server, over the same rows, and must give the Oracle server's answer (or
// fail where it fails). A difference between the engines fails one row here.
//
// The rows, the same on both engines (written as each engine's tools write
// them, a midnight time included):
//   dorvel_ven.produto   1: 10 'Ação suína' 0.5   2: 1001 'Picanha' 12.25   3: 210 'it''s' -0.125
//   dorvel_ven.romaneio  1001: data 05/12/2026 08:30:00, departed 24/02/2026 00:00:00, seal '0012345'
//                        210:  data 05/12/2026 00:00:00, departed 24/02/2026 14:00:00, no seal
//                        10010: data 01/02/2026, departed 01/02/2026, seal '05/12/2026' (a text)
//   dorvel_ven.pedido    1: billed 31/03/2026 00:00:00   2: billed 31/03/2026   3: billed 31/03/2026 14:00:00
//                        4: billed 01/04/2026            5: not billed
// The session's date format is dd/mm/yyyy (no time of day), as the module's
// sessions set it.
#include "test_database.h"

#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"

#include <gtest/gtest.h>
#include <QDate>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using platform::db::Query;
using platform::db::Value;
using platform::db::ValueKind;

namespace {

// A value as the module reads it: a number (integer or not), a text, a date
// or date-time (ISO), or NULL.
std::string N(const std::string& number) { return "N:" + number; }
// The prefix keeps kinds apart when rows are compared as text: T("1001") and N("1001") differ, so
// a TO_CHAR that came back as a number fails even though the digits agree.
std::string T(const std::string& text) { return "T:" + text; }
// Expected dates are written the way read() produces them: a midnight has no time part, as in
// "2026-12-05", and other moments carry seconds, as in "2026-12-05 08:30:00".
std::string D(const std::string& iso) { return "D:" + iso; }
// It has no prefix, so a stored text that spells NULL would read as "T:NULL" and not match it.
const std::string NUL = "NULL";

using Rows = std::vector<std::vector<std::string>>;

// Reduces a field to a tagged text, so that an expected row can be written as plain strings and a
// mismatch shows both the kind and the value.
std::string read(const Value& value) {
    switch (value.kind()) {
        case ValueKind::Null:
            return NUL;
        // Integer and Float share one tag on purpose of the comparison: 6/2 is N("3") whether an
        // engine hands back an integer or a floating value. Going through double is exact for
        // integers up to 2^53, far above the values used here.
        case ValueKind::Integer:
        case ValueKind::Float:
            return N(platform::db::numberText(value.toDouble()));
        case ValueKind::Text:
            return T(value.toString());
        case ValueKind::DateTime:
            return D(platform::toIsoText(value.toDateTime().days));
        // The content is not compared, so an expected "BLOB" would say no more than that the
        // column holds one.
        case ValueKind::Blob:
            return "BLOB";
    }
    // Reached if a kind is not handled above. No expected value is written "?", so such a field
    // fails its row rather than passing unnoticed.
    return "?";
}

// expectAll compares these texts instead of the nested vectors, so a failure prints both tables in
// readable form. A row becomes, for example, "N:1001 | D:2026-12-05 | " on a line of its own, and
// an empty result has its own wording.
std::string describe(const Rows& rows) {
    std::string out;
    for (const auto& row : rows) {
        out += "\n  ";
        for (const auto& cell : row) out += cell + " | ";
    }
    return out.empty() ? " (no rows)" : out;
}

// Builds a bound value from a calendar day with no time given, so it stands for the day's
// midnight. As an upper limit, day(2026, 3, 31) therefore leaves out a billing at 14:00 on that
// day.
Value day(int year, int month, int dayOfMonth) {
    return platform::db::DateTime{platform::toDayCount(QDate(year, month, dayOfMonth))};
}

// One row of a test table. The parameters come last and default to none, so rows without bind
// variables can omit them. The order of the expected rows counts, because the comparison is made
// on the text of the whole result.
struct Case {
    const char* what;
    std::string sql;
    Rows rows;  // the server's answer
    std::vector<std::pair<std::string, Value>> parameters = {};
};

// One value of one row: the same statement over row `key` of `table`.
std::string of(const std::string& expression, const std::string& table, const std::string& key) {
    // The pieces are spliced in as SQL, so the expression may hold quotes and nested calls. The
    // alias v gives the result a column name even when the expression is a call or a sum.
    return "select " + expression + " v from " + table + " where " + key;
}
std::string produto(const std::string& expression, int id) {
    // The id is the row's sequencial_produto, not its codigo_produto: produto(..., 2) reads the
    // row whose code is 1001, while romaneio(..., 1001) names its row by the number itself.
    return of(expression, "dorvel_ven.produto", "sequencial_produto = " + std::to_string(id));
}
std::string romaneio(const std::string& expression, int id) {
    return of(expression, "dorvel_ven.romaneio", "sequencial_romaneio = " + std::to_string(id));
}
// DUAL supplies a single row, so this suits expressions that need no stored column.
std::string dual(const std::string& expression) { return "select " + expression + " v from dual"; }
// " step step ...": a chain of operators `times` long.
std::string chainOf(int times, const std::string& step) {
    // The chain starts with a blank and an operator, so the caller writes the first operand: "1" +
    // chainOf(2, "+ 1") gives "1 + 1 + 1". A step may hold several operators, as "+ 1 - 1" does.
    std::string out;
    for (int i = 0; i < times; ++i) out += " " + step;
    return out;
}
Rows one(const std::string& value) { return {{value}}; }

// The manifest search as the search dialog wraps the R203 window's text
// (company 1, 01/02/2026 to 24/02/2026) and adds its WHERE line.
std::string manifestSearch(const std::string& where) {
    // The condition applies to the inner query's output, so it must use the quoted names
    // "Romaneio" and "Data", and "Data" is already cut to its day. The inner period keeps
    // manifests 1001 and 10010, but not 210, which left at 14:00 on the last day, after the
    // midnight that '24/02/2026' stands for. The inner ORDER BY puts 1001 (December) ahead of
    // 10010 (February), and the expected rows rely on that order.
    return "SELECT * FROM (\n"
           "select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\",        TRUNC(r.data) \"Data\"   from "
           "dorvel_ven.romaneio r  where r.codigo_empresa =   1   and r.data_saida between '01/02/2026' and "
           "'24/02/2026'    and r.situacao = 'A'    order by r.data desc       \n"
           ")\n/* Clausula WHERE */\nWHERE " +
           where + "\n/* Clausula ORDER BY */";
}

class Conformance : public ::testing::Test {
protected:
    // Runs once for the whole suite: the database comes first, then the rows, then the connection
    // over it, then the session settings. The tests share these rows, so a test that writes must
    // put them back as it found them.
    static void SetUpTestSuite() {
        db_ = new testsupport::TestDatabase();
        // Dates go in here in ISO form, independently of the session's dd/mm/yyyy. Orders 1 and 2
        // hold the same midnight, written with and without its time, so that a comparison by
        // spelling instead of by value shows up in the date tests.
        db_->sql(
            "INSERT INTO dorvel_ven.produto (sequencial_produto, codigo_produto, descricao, peso_medio_caixa) VALUES "
            "(1, 10, 'Ação suína', 0.5), (2, 1001, 'Picanha', 12.25), (3, 210, 'it''s', -0.125);"
            "INSERT INTO dorvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, data_saida, situacao, "
            "lacre_inspecao) VALUES "
            "(1001, 1, '2026-12-05 08:30:00', '2026-02-24 00:00:00', 'A', '0012345'), "
            "(210, 1, '2026-12-05 00:00:00', '2026-02-24 14:00:00', 'A', NULL), "
            "(10010, 1, '2026-02-01', '2026-02-01', 'A', '05/12/2026');"
            "INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido, "
            "data_faturamento, sequencial_romaneio) VALUES "
            "(1, 1, 1, 'A', '2026-03-01', '2026-03-31 00:00:00', 1001), "
            "(2, 1, 2, 'B', '2026-03-01', '2026-03-31', 1001), "
            "(3, 1, 3, 'C', '2026-03-01', '2026-03-31 14:00:00', 1001), "
            "(4, 1, 4, 'D', '2026-03-01', '2026-04-01', 210), "
            "(5, 1, 5, 'E', '2026-03-01', NULL, NULL);");
        // Built on the database just filled. The Query objects in this file name no connection of
        // their own, so this one has to exist before the first of them runs.
        host_ = new testsupport::HostConnection(*db_, "Data_Base");
        Query nls;
        // Must run before any case: literals such as '31/03/2026' and the text of a date column
        // are both expected in the format this block sets for the session.
        nls.setText("BEGIN DORVEL.SET_NLS_PARAMETERS; END;");
        nls.execute();
    }
    static void TearDownTestSuite() {
        // The connection was made from the database, so it goes first, in the reverse of the order
        // of creation.
        delete host_;
        delete db_;
    }

    // Opens the query and copies the result out as tagged text. An empty result gives no rows,
    // since eof is tested before the first read, and an error from the database passes to the
    // caller.
    static Rows rowsOf(Query& query) {
        Rows rows;
        for (query.open(); !query.eof(); query.next()) {
            auto& row = rows.emplace_back();
            for (int c = 0; c < query.fieldCount(); ++c) row.push_back(read(query.field(c)));
        }
        return rows;
    }

    // Runs the cases one after another and goes on after a failure, so one run reports each
    // differing case together with its SQL.
    static void expectAll(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // A new Query per case keeps the parameters of one case from reaching the next.
            Query query;
            query.setText(c.sql);
            for (const auto& [name, value] : c.parameters) query.bind(name, value);
            try {
                const Rows got = rowsOf(query);
                EXPECT_EQ(describe(got), describe(c.rows)) << c.what << "\n  in: " << c.sql;
            } catch (const std::exception& e) {
                // Without this catch the first statement to fail would end the test and hide the
                // results of the cases after it.
                ADD_FAILURE() << c.what << ": " << e.what() << "\n  in: " << c.sql;
            }
        }
    }

    // Static because GoogleTest makes a new fixture object for each test, while the database and
    // the connection have to outlast them all.
    static testsupport::TestDatabase* db_;
    static testsupport::HostConnection* host_;
};
// Null until SetUpTestSuite assigns them, and deleting a null pointer does nothing.
testsupport::TestDatabase* Conformance::db_ = nullptr;
testsupport::HostConnection* Conformance::host_ = nullptr;

// Dates turn into text without their time of day, because the session's format has none: 08:30 on
// 05/12/2026 gives "05/12/2026", and SUBSTR from 4 for 2 characters picks the month, "12".
// Decimals lose the zero before the point, so 0.5 is ".5". The format '09' keeps a place for the
// sign, hence " 10" with a leading blank.
TEST_F(Conformance, AValueWhereTextIsWantedIsItsTextAsTheServerWritesIt) {
    // SUBSTR positions start at 1, 0 counts as 1, and a negative one counts from the end: -3 with
    // length 2 in 'abcdef' gives "de". Fractions are cut, not rounded, so 2.9 and 1.9 act as 2 and
    // 1 and give "b". Lengths are in characters: in 'Ação suína' two characters from position 2
    // are "çã", which take four bytes in UTF-8.
    expectAll({
        {"one-argument TO_CHAR of an integer", produto("to_char(codigo_produto)", 2), one(T("1001"))},
        {"TO_CHAR of a decimal has no zero before the point", produto("to_char(peso_medio_caixa)", 1), one(T(".5"))},
        {"TO_CHAR of a negative decimal", produto("to_char(peso_medio_caixa)", 3), one(T("-.125"))},
        {"TO_CHAR of a date-time shows the session's date format", romaneio("to_char(data)", 1001),
         one(T("05/12/2026"))},
        {"TO_CHAR of a midnight", romaneio("to_char(data_saida)", 1001), one(T("24/02/2026"))},
        {"TO_CHAR with a format", romaneio("to_char(data, 'DD/MM/YYYY HH24:MI:SS')", 1001),
         one(T("05/12/2026 08:30:00"))},
        {"TO_CHAR of a number with a format", produto("to_char(codigo_produto, '09')", 1), one(T(" 10"))},
        {"number || text", produto("codigo_produto || '-' || descricao", 2), one(T("1001-Picanha"))},
        {"the manifest's label: number, blank, date", romaneio("sequencial_romaneio || ' ' || data", 1001),
         one(T("1001 05/12/2026"))},
        {"decimal || text", produto("peso_medio_caixa || ' kg'", 3), one(T("-.125 kg"))},
        {"NULL || NULL is NULL", romaneio("lacre_inspecao || null", 210), one(NUL)},
        {"NULL concatenates as the empty text", dual("'a' || null || 'b'"), one(T("ab"))},
        {"UPPER of a text is Unicode-aware", produto("upper(descricao)", 1), one(T("AÇÃO SUÍNA"))},
        {"LOWER of a text", produto("lower(descricao)", 2), one(T("picanha"))},
        {"UPPER of a number", romaneio("upper(sequencial_romaneio)", 1001), one(T("1001"))},
        {"LOWER of a decimal", produto("lower(peso_medio_caixa)", 1), one(T(".5"))},
        {"UPPER of a date-time", romaneio("upper(data)", 1001), one(T("05/12/2026"))},
        {"LOWER of a midnight", romaneio("lower(data)", 210), one(T("05/12/2026"))},
        {"SUBSTR of a number", produto("substr(codigo_produto, 2, 2)", 2), one(T("00"))},
        {"SUBSTR of a date", romaneio("substr(data, 4, 2)", 1001), one(T("12"))},
        {"SUBSTR of a text counts characters", produto("substr(descricao, 2, 2)", 1), one(T("çã"))},
        {"SUBSTR from position 0", produto("substr(descricao, 0, 3)", 1), one(T("Açã"))},
        {"SUBSTR from the end", dual("substr('abcdef', -2)"), one(T("ef"))},
        {"SUBSTR from the end, a length", dual("substr('abcdef', -3, 2)"), one(T("de"))},
        {"SUBSTR cuts position and length to whole numbers", dual("substr('abcdef', 2.9, 1.9)"), one(T("b"))},
        {"SUBSTR past the end is NULL", dual("substr('abc', 5)"), one(NUL)},
        {"SUBSTR of no characters is NULL", dual("substr('abc', 1, 0)"), one(NUL)},
        {"SUBSTR before the start is NULL", dual("substr('abc', -5)"), one(NUL)},
        {"a text literal keeps its quote", produto("descricao", 3), one(T("it's"))},
        {"a quote in a literal", dual("'it''s'"), one(T("it's"))},
        {"text || a date", romaneio("'Saída: ' || data", 210), one(T("Saída: 05/12/2026"))},
        {"SUBSTR of a date from position 0", romaneio("substr(data, 0, 5)", 1001), one(T("05/12"))},
        {"a date-shaped text || text stays text", dual("'05/12/2026' || 'x'"), one(T("05/12/2026x"))},
    });
}

// The pattern is matched against the value's text. Of 1001, 210 and 10010, '10%' finds the first
// and last, '%10' the last two, and '_10%' just 210, whose second and third digits are 1 and 0.
TEST_F(Conformance, LikeMatchesTheTextOfNumbersAndDates) {
    // In the manifest searches the inner period acts first: '%10' would fit 210 as well, but that
    // manifest is already gone, so 10010 alone is expected. LIKE on "Data" needs the date as
    // dd/mm/yyyy text, while = on it compares dates, so '5/12/2026' without the leading zero still
    // finds 05/12/2026.
    expectAll({
        {"a number LIKE a pattern", "select count(*) n from dorvel_ven.romaneio where sequencial_romaneio like '10%'",
         one(N("2"))},
        {"a number NOT LIKE a pattern",
         "select count(*) n from dorvel_ven.romaneio where sequencial_romaneio not like '10%'", one(N("1"))},
        {"UPPER of a number LIKE",
         "select count(*) n from dorvel_ven.romaneio where upper(sequencial_romaneio) like '%10'", one(N("2"))},
        {"LOWER of a number LIKE",
         "select count(*) n from dorvel_ven.romaneio where lower(sequencial_romaneio) like '_10%'", one(N("1"))},
        {"a decimal LIKE its text", "select count(*) n from dorvel_ven.produto where peso_medio_caixa like '.5'",
         one(N("1"))},
        {"a date LIKE its date text", "select count(*) n from dorvel_ven.romaneio where data like '05/12%'",
         one(N("2"))},
        {"a date-time's text has no time", "select count(*) n from dorvel_ven.romaneio where data like '%08:30%'",
         one(N("0"))},
        {"a date's text does not start with its year",
         "select count(*) n from dorvel_ven.romaneio where data like '2026%'", one(N("0"))},
        {"LIKE is case-sensitive", "select count(*) n from dorvel_ven.produto where descricao like 'p%'", one(N("0"))},
        {"a text with a quote", "select count(*) n from dorvel_ven.produto where descricao like 'it''%'", one(N("1"))},
        // The search dialog's WHERE lines over the R203 manifest search: the
        // departure at midnight on the period's last day is in the period.
        {"search: Iniciado, upper case",
         manifestSearch("Upper(\"Romaneio\") LIKE '10%' "),
         {{N("1001"), D("2026-12-05")}, {N("10010"), D("2026-02-01")}}},
        {"search: Finalizado, lower case",
         manifestSearch("Lower(\"Romaneio\") LIKE '%10' "),
         {{N("10010"), D("2026-02-01")}}},
        {"search: Contendo, identical",
         manifestSearch("\"Romaneio\" LIKE '%00%' "),
         {{N("1001"), D("2026-12-05")}, {N("10010"), D("2026-02-01")}}},
        {"search: = on a number", manifestSearch("\"Romaneio\" = '1001' "), {{N("1001"), D("2026-12-05")}}},
        {"search: a date column, upper case",
         manifestSearch("Upper(\"Data\") LIKE '01/02%' "),
         {{N("10010"), D("2026-02-01")}}},
        {"search: = on a date column", manifestSearch("\"Data\" = '5/12/2026' "), {{N("1001"), D("2026-12-05")}}},
    });
}

// Dates round up from the middle of the unit: 08:30 goes to 09:00, 14:00 to the next day, December
// to the next January, whereas the 5th stays in its month. In the minute case 1/86400 * 59 is 59
// seconds as a fraction of a day, so TRUNC has seconds to remove from 08:30:59.
TEST_F(Conformance, TruncAndRoundOfDatesAndNumbers) {
    // Numbers round half away from zero (-2.5 to -3, -0.125 to -0.13) and TRUNC moves toward zero
    // (-2.77 to -2.7; 12.25 * 3 = 36.75 to 36.7). Negative places work to the left of the point.
    // The places value -2147483648 is the lowest 32-bit integer, whose negation does not fit in 32
    // bits, and the result must still be 0.
    expectAll({
        {"TRUNC of a date-time", romaneio("trunc(data)", 1001), one(D("2026-12-05"))},
        {"TRUNC to the hour", romaneio("trunc(data, 'HH')", 1001), one(D("2026-12-05 08:00:00"))},
        {"TRUNC to the hour, HH24", romaneio("trunc(data, 'hh24')", 1001), one(D("2026-12-05 08:00:00"))},
        {"TRUNC to the minute", romaneio("trunc(data + 1/86400 * 59, 'MI')", 1001), one(D("2026-12-05 08:30:00"))},
        {"TRUNC to the month", romaneio("trunc(data, 'MM')", 1001), one(D("2026-12-01"))},
        {"TRUNC to the year", romaneio("trunc(data, 'YYYY')", 1001), one(D("2026-01-01"))},
        {"ROUND of a morning", romaneio("round(data)", 1001), one(D("2026-12-05"))},
        {"ROUND of an afternoon", romaneio("round(data_saida)", 210), one(D("2026-02-25"))},
        {"ROUND to the hour", romaneio("round(data, 'HH')", 1001), one(D("2026-12-05 09:00:00"))},
        {"ROUND to the month, from the 16th", romaneio("round(data, 'MM')", 1001), one(D("2026-12-01"))},
        {"ROUND to the year, from July", romaneio("round(data, 'YYYY')", 1001), one(D("2027-01-01"))},
        {"ROUND to the year, before July", romaneio("round(data_saida, 'YYYY')", 1001), one(D("2026-01-01"))},
        {"ROUND of a number", dual("round(2.5)"), one(N("3"))},
        {"ROUND of a negative half, away from zero", dual("round(-2.5)"), one(N("-3"))},
        {"ROUND to places", dual("round(123.45, 1)"), one(N("123.5"))},
        {"ROUND to tens", produto("round(codigo_produto, -1)", 2), one(N("1000"))},
        {"ROUND to hundreds", dual("round(150, -2)"), one(N("200"))},
        {"ROUND far to the left", dual("round(123.45, -2147483648)"), one(N("0"))},
        {"ROUND of a stored decimal, half away from zero", produto("round(peso_medio_caixa, 2)", 3), one(N("-0.13"))},
        {"ROUND of a stored decimal to a whole", produto("round(peso_medio_caixa)", 2), one(N("12"))},
        {"TRUNC of a number", dual("trunc(2.7)"), one(N("2"))},
        {"TRUNC of a negative number", dual("trunc(-2.77, 1)"), one(N("-2.7"))},
        {"TRUNC to tens", dual("trunc(123.456, -1)"), one(N("120"))},
        {"TRUNC of a stored decimal", produto("trunc(peso_medio_caixa * 3, 1)", 2), one(N("36.7"))},
        {"TRUNC of an integer column to hundreds", produto("trunc(codigo_produto, -2)", 2), one(N("1000"))},
        {"TRUNC far to the left", dual("trunc(123.45, -2147483648)"), one(N("0"))},
    });
}

// A midnight equals its day whichever way it was written, and a later time on that day is greater.
// Orders 1 and 2 are thus one value and order 3, at 14:00, another: two distinct values before
// 01/04/2026, and TRUNC brings the three together.
TEST_F(Conformance, DatesCompareByValueHoweverTheyWereWritten) {
    // The upper bound is the midnight that starts 31 March, so BETWEEN takes orders 1 and 2 and
    // leaves out order 3.
    const std::vector<std::pair<std::string, Value>> march = {{"data_inicial", day(2026, 3, 1)},
                                                              {"data_final", day(2026, 3, 31)}};
    // The type of the column decides how a date-shaped literal is read. Against a date column
    // '5/12/2026' is a date and the missing zero is harmless; against the text column
    // lacre_inspecao it is plain text and does not equal '05/12/2026'. NULL sorts last ascending
    // and first descending, and sequencial_pedido settles the tie between orders 1 and 2.
    expectAll({
        {"bound dates: a midnight billing on the last day is in the period",
         "select sequencial_pedido from dorvel_ven.pedido p where p.data_faturamento between :data_inicial and "
         ":data_final order by 1",
         {{N("1")}, {N("2")}},
         march},
        {"date literals",
         "select count(*) n from dorvel_ven.pedido where data_faturamento between '01/03/2026' and "
         "'31/03/2026'",
         one(N("2"))},
        {"= a date literal", "select count(*) n from dorvel_ven.pedido where data_faturamento = '31/03/2026'",
         one(N("2"))},
        {"TRUNC of the stored value",
         "select count(*) n from dorvel_ven.pedido where trunc(data_faturamento) = "
         "'31/03/2026'",
         one(N("3"))},
        {"a value equals its TRUNC at midnight",
         "select count(*) n from dorvel_ven.romaneio where data_saida = "
         "trunc(data_saida)",
         one(N("2"))},
        {"a midnight and the date are one value",
         "select count(distinct data_faturamento) n from dorvel_ven.pedido "
         "where data_faturamento < '01/04/2026'",
         one(N("2"))},
        {"grouped by the date",
         "select data_faturamento, count(*) n from dorvel_ven.pedido group by "
         "data_faturamento order by 1",
         {{D("2026-03-31"), N("2")}, {D("2026-03-31 14:00:00"), N("1")}, {D("2026-04-01"), N("1")}, {NUL, N("1")}}},
        {"a later time of the last day is after the period",
         "select count(*) n from dorvel_ven.pedido where data_faturamento > :data_final",
         one(N("2")),
         {{"data_final", day(2026, 3, 31)}}},
        {"a date literal on the left", "select count(*) n from dorvel_ven.romaneio where '5/12/2026' = trunc(data)",
         one(N("2"))},
        {"BETWEEN date literals",
         "select count(*) n from dorvel_ven.romaneio where data between '01/12/2026' and "
         "'31/12/2026'",
         one(N("2"))},
        {"NOT BETWEEN date literals",
         "select count(*) n from dorvel_ven.romaneio where data not between '1/1/2027' "
         "and '31/1/2027'",
         one(N("3"))},
        {"IN date literals",
         "select count(*) n from dorvel_ven.romaneio where trunc(data) in ('04/12/2026', "
         "'5/12/2026')",
         one(N("2"))},
        {"> a date literal, a time after midnight",
         "select count(*) n from dorvel_ven.romaneio where data > "
         "'05/12/2026'",
         one(N("1"))},
        {"date arithmetic = a date literal",
         "select count(*) n from dorvel_ven.romaneio where trunc(data) + 1 = "
         "'06/12/2026'",
         one(N("2"))},
        {"a text column = a date-shaped literal compares texts",
         "select count(*) n from dorvel_ven.romaneio where "
         "lacre_inspecao = '05/12/2026'",
         one(N("1"))},
        {"... and another spelling of the date is another text",
         "select count(*) n from dorvel_ven.romaneio where "
         "lacre_inspecao = '5/12/2026'",
         one(N("0"))},
        {"nulls first when descending",
         "select sequencial_pedido from dorvel_ven.pedido order by data_faturamento "
         "desc, sequencial_pedido",
         {{N("5")}, {N("4")}, {N("3")}, {N("1")}, {N("2")}}},
    });
}

// A later change that writes a midnight with its time compares as the day too.
TEST_F(Conformance, AnUpdatedDateComparesByValue) {
    // Order 4 holds the same day written without a time, so the query finds both orders only if
    // the updated value compares equal to it.
    db_->sql("UPDATE dorvel_ven.pedido SET data_faturamento = '2026-04-01 00:00:00' WHERE sequencial_pedido = 5;");
    expectAll({{"the updated billing is on its day",
                "select sequencial_pedido from dorvel_ven.pedido where data_faturamento = :dia order by 1",
                {{N("4")}, {N("5")}},
                {{"dia", day(2026, 4, 1)}}}});
    // Puts order 5 back to not billed; the sorting and grouping cases expect its NULL.
    db_->sql("UPDATE dorvel_ven.pedido SET data_faturamento = NULL WHERE sequencial_pedido = 5;");
}

// A date written in any ISO-8601 form a client may use is stored as the
// server compares it (a zone suffix is dropped, as the server drops it for a
// timestamp without zone); a text the server would not take as a date is
// refused by both.
TEST_F(Conformance, DatesWrittenInAnyIsoFormCompareByValue) {
    // Numbers above 10 keep these orders apart from the suite's own five, both in the conditions
    // below and in the final delete. The zone suffix shifts nothing: order 14 stays at midnight of
    // 1 April, and order 16 reads 14:30:15, not 17:30:15.
    db_->sql(
        "INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, numero_pedido, cliente, data_pedido, "
        "data_faturamento) VALUES "
        "(11, 1, 11, 'F', '2026-04-27', '2026-04-27T00:00:00.000'), "
        "(12, 1, 12, 'F', '2026-04-27', '2026-04-27 00:00'), "
        "(13, 1, 13, 'F', '2026-04-27', '2026-04-27T00:00'), "
        "(14, 1, 14, 'F', '2026-04-27', '2026-04-01T00:00:00Z'), "
        "(15, 1, 15, 'F', '2026-04-27', '2026-04-27T14:30'), "
        "(16, 1, 16, 'F', '2026-04-27', '2026-04-27T14:30:15-03:00');");
    // The period ends at the midnight that starts 27 April, so it holds orders 11, 12, 13 and 14
    // and excludes 15 and 16, which are at 14:30 or later that day. The condition on the number
    // keeps out order 4, which is also billed in April.
    const std::vector<std::pair<std::string, Value>> april = {{"data_inicial", day(2026, 4, 1)},
                                                              {"data_final", day(2026, 4, 27)}};
    expectAll({
        {"each form reads as its value",
         "select sequencial_pedido, data_faturamento from dorvel_ven.pedido where sequencial_pedido > 10 order by 1",
         {{N("11"), D("2026-04-27")},
          {N("12"), D("2026-04-27")},
          {N("13"), D("2026-04-27")},
          {N("14"), D("2026-04-01")},
          {N("15"), D("2026-04-27 14:30:00")},
          {N("16"), D("2026-04-27 14:30:15")}}},
        {"a period ending that day holds every midnight of it",
         "select count(*) n from dorvel_ven.pedido where data_faturamento between :data_inicial and :data_final "
         "and sequencial_pedido > 10",
         one(N("4")), april},
        {"= the day", "select count(*) n from dorvel_ven.pedido where data_faturamento = '27/04/2026'", one(N("3"))},
        {"one value however it was written",
         "select count(distinct data_faturamento) n from dorvel_ven.pedido where sequencial_pedido in (11, 12, 13)",
         one(N("1"))},
    });
    // Moves order 15 from 14:30 to midnight, in the form with a T and no seconds. The count for
    // that day rises from three to four.
    db_->sql("UPDATE dorvel_ven.pedido SET data_faturamento = '2026-04-27T00:00' WHERE sequencial_pedido = 15;");
    expectAll({{"an update in another form too",
                "select count(*) n from dorvel_ven.pedido where data_faturamento = '27/04/2026'", one(N("4"))}});
    // A word, a day February does not have, a day-first date and a month 13. The third shows that
    // the session's dd/mm/yyyy, which queries through the module accept, does not apply to values
    // written through db_->sql.
    for (const char* text : {"amanhã", "2026-02-30", "27/04/2026", "2026-13-01 10:00:00"}) {
        // Any exception type will do, since the point is that the write is refused, not which
        // error reports it.
        EXPECT_ANY_THROW(db_->sql(std::string("INSERT INTO dorvel_ven.pedido (sequencial_pedido, codigo_empresa, "
                                              "numero_pedido, cliente, data_pedido, data_faturamento) VALUES "
                                              "(17, 1, 17, 'G', '2026-04-27', '") +
                                  text + "');"))
            << text << " was stored as a date";
        // An update must refuse the same texts as an insert, so order 11, which holds a valid
        // date, is tried as well.
        EXPECT_ANY_THROW(db_->sql(std::string("UPDATE dorvel_ven.pedido SET data_faturamento = '") + text +
                                  "' WHERE sequencial_pedido = 11;"))
            << text << " was stored as a date";
    }
    // The single row counted is order 11 with its date unchanged; a stored order 17 would add a
    // second.
    expectAll({{"nothing refused was kept",
                "select count(*) n from dorvel_ven.pedido where sequencial_pedido = 17 or (sequencial_pedido = 11 "
                "and data_faturamento = '27/04/2026')",
                one(N("1"))}});
    // Removes orders 11 to 16, so the other tests again find the five orders they count.
    db_->sql("DELETE FROM dorvel_ven.pedido WHERE sequencial_pedido > 10;");
}

// Division keeps its fraction even between integers (7/2 is 3.5), and operators of equal rank run
// left to right: 100/8/5 is 12.5/5 = 2.5. A NULL operand makes the whole sum NULL, even at the end
// of a long chain. DECODE, unlike =, matches NULL with NULL.
TEST_F(Conformance, ArithmeticNullsAndDecode) {
    // Subtracting dates gives days as a number: 24/02/2026 to 05/12/2026 is 284, and 200 steps of
    // "+ 2 - 1" make it 484. Starting at 14:00 it is 284 - 14/24 = 283.41666. Adding a number to a
    // date moves it by days, so 0.5 takes 08:30 to 20:30. The CASE rows need the date type
    // recognised through the CASE: 284 / 4 is 71 and 568 / 284 is 2.
    expectAll({
        {"division is real division", dual("7/2"), one(N("3.5"))},
        {"an exact division", dual("6/2"), one(N("3"))},
        {"division of a text that reads as a number", dual("'7' / 2"), one(N("3.5"))},
        {"a series of divisions", dual("100/8/5"), one(N("2.5"))},
        {"a negative division", dual("-7/2"), one(N("-3.5"))},
        {"a sum of divisions", dual("1/4 + 1/4"), one(N("0.5"))},
        {"a division times", dual("7/2*2"), one(N("7"))},
        {"times, then a division", dual("2*7/4"), one(N("3.5"))},
        {"a parenthesised sum divided", dual("(1 + 2)/2"), one(N("1.5"))},
        {"subtraction runs left to right", dual("10 - 4 - 3"), one(N("3"))},
        {"unary minus", dual("- 2 - -3"), one(N("1"))},
        {"NVL divided", dual("nvl(null, 5)/2"), one(N("2.5"))},
        {"mixed operators", dual("1 + 9/2 - 1"), one(N("4.5"))},
        {"integers", dual("2 * 3 + 4 * 5"), one(N("26"))},
        {"a flat sum of 2,000 terms", dual("1" + chainOf(1999, "+ 1")), one(N("2000"))},
        {"a long chain of + and - on a date, left to right",
         romaneio("data" + chainOf(300, "+ 1 - 1") + " + 0.5", 1001), one(D("2026-12-05 20:30:00"))},
        {"days between dates, then a long chain on the number",
         romaneio("trunc(data) - trunc(data_saida)" + chainOf(200, "+ 2 - 1"), 1001), one(N("484"))},
        {"NULL in a long chain", dual("1" + chainOf(200, "+ 1") + " - null + 1"), one(NUL)},
        {"NULL in arithmetic", dual("null/2"), one(NUL)},
        {"a date plus days", romaneio("data + 1", 1001), one(D("2026-12-06 08:30:00"))},
        {"a date plus an hour", romaneio("data + 1/24", 210), one(D("2026-12-05 01:00:00"))},
        {"a date plus half a day", romaneio("data + 0.5", 1001), one(D("2026-12-05 20:30:00"))},
        {"a date less days", romaneio("data - 365", 210), one(D("2025-12-05"))},
        {"days between dates", romaneio("data - data_saida", 210), one(N("283.4166666666667"))},
        {"the time of day as a fraction", romaneio("data - trunc(data)", 1001), one(N("0.3541666666666667"))},
        {"a date compares with a date plus days", romaneio("case when data + 1 > data then 1 else 0 end", 1001),
         one(N("1"))},
        {"whole days between dates", romaneio("trunc(data) - trunc(data_saida)", 1001), one(N("284"))},
        {"date arithmetic in a CASE on the right of an operator",
         romaneio("trunc(data) - case when 1 = 1 then trunc(data) - 1 end", 1001), one(N("1"))},
        {"date arithmetic in a CASE divided",
         romaneio("case when 1 = 1 then trunc(data) - trunc(data_saida) end / 4", 1001), one(N("71"))},
        {"date arithmetic in a CASE divisor",
         romaneio("568 / case when 1 = 1 then trunc(data) - trunc(data_saida) end", 1001), one(N("2"))},
        {"a division in a CASE divisor", dual("7 / case when 1 = 1 then 2 / 4 end"), one(N("14"))},
        {"the empty text is NULL", dual("case when '' is null then 1 else 0 end"), one(N("1"))},
        {"NVL of the empty text", dual("nvl('', 'x')"), one(T("x"))},
        {"the empty text concatenates as nothing", dual("'' || 'a'"), one(T("a"))},
        {"the length of the empty text is NULL", dual("length('')"), one(NUL)},
        {"DECODE sees the empty text as NULL", dual("decode('', null, 'null', 'not null')"), one(T("null"))},
        {"NVL", romaneio("nvl(lacre_inspecao, 'sem lacre')", 210), one(T("sem lacre"))},
        {"DECODE matches NULL with NULL", dual("decode(null, null, 1, 2)"), one(N("1"))},
        {"DECODE with a default", romaneio("decode(situacao, 'F', 'fechado', 'aberto')", 1001), one(T("aberto"))},
        {"DECODE of a number", produto("decode(codigo_produto, 10, 'dez', 1001, 'mil e um')", 2), one(T("mil e um"))},
        {"a DECODE among a DECODE's results",
         produto("decode(codigo_produto, 1001, decode(descricao, 'Picanha', 'p', 'q'), 'r')", 2), one(T("p"))},
        {"a DECODE in a call among a DECODE's arguments",
         dual("decode(nvl(decode(null, null, 1), 0), 1, 'um', 'outro')"), one(T("um"))},
    });
}

// The Oracle server's errors: where it fails, both engines fail.
TEST_F(Conformance, WhatTheServerRefusesFailsOnBothEngines) {
    // Besides division by zero, these are operands with no meaning: two dates added, a number
    // minus a date, a date divided, a text that is not a number, an unknown unit, an unknown
    // column. The long chains put the wrong operand after 200 valid steps, so the type has to be
    // followed to the end of the chain.
    for (const std::string& sql :
         {dual("1/0"), dual("7/(2 - 2)"), romaneio("data + data", 1001), romaneio("1 - data", 1001),
          romaneio("data / 2", 1001), dual("'abc' + 1"), romaneio("data" + chainOf(200, "+ 1") + " + data", 1001),
          romaneio("1" + chainOf(200, "+ 1") + " - data", 1001), dual("1" + chainOf(200, "- 1") + " + 'abc'"),
          romaneio("trunc(data, 'XX')", 1001), romaneio("round(data, 'Q1')", 1001), dual("substr('abc', 'x')"),
          std::string("select nao_existe from dorvel_ven.romaneio")}) {
        Query query;
        query.setText(sql);
        // The error must come from open() itself, as a DatabaseError. A statement that opened and
        // failed later, or gave NULL, would not pass.
        EXPECT_THROW(query.open(), platform::db::DatabaseError) << sql;
    }
}

// An unquoted name comes back in upper case and a quoted one exactly as written. A table qualifier
// is dropped, so r.situacao is SITUACAO, an alias replaces the column's name, and names pass
// unchanged through SELECT * over a subquery.
TEST_F(Conformance, ColumnsAreNamedAsTheServerNamesThem) {
    struct Names {
        std::string sql;
        std::vector<std::string> names;
    };
    const Names cases[] = {
        {"select sequencial_romaneio, lacre_inspecao \"Lacre\", data \"DATA\", r.situacao from dorvel_ven.romaneio r",
         {"SEQUENCIAL_ROMANEIO", "Lacre", "DATA", "SITUACAO"}},
        {"select count(*) n, min(data) Primeira from dorvel_ven.romaneio", {"N", "PRIMEIRA"}},
        {"select * from (select codigo_produto, descricao \"Descrição\" from dorvel_ven.produto)",
         {"CODIGO_PRODUTO", "Descrição"}},
        {"select tmp.codigo from (select codigo_produto codigo from dorvel_ven.produto) tmp", {"CODIGO"}},
    };
    for (const Names& c : cases) {
        Query query;
        query.setText(c.sql);
        query.open();
        std::vector<std::string> names;
        // Names are taken from the opened query without reading a row, so they do not depend on
        // the data.
        for (int i = 0; i < query.fieldCount(); ++i) names.push_back(query.fieldName(i));
        EXPECT_EQ(names, c.names) << c.sql;
    }
}

// An anonymous block is one statement: when a part of it fails, nothing of
// it stays, and the session goes on.
TEST_F(Conformance, AFailingBlockLeavesNothing) {
    // The same insert opens all three blocks. It is valid alone, so a failure comes from the
    // statement after it, and the third block can succeed only if the first two left no product 90
    // behind.
    const std::string insert =
        "insert into dorvel_ven.produto (sequencial_produto, codigo_produto, descricao) values (90, 90, 'bloco')";
    Query block;
    block.setText("BEGIN " + insert + "; insert into dorvel_ven.produto (nao_existe) values (1); END;");
    EXPECT_THROW(block.execute(), platform::db::DatabaseError);
    // Here the second statement is well formed and fails on the data: product 1 already has
    // codigo_produto 10. The insert before it must be undone all the same.
    block.setText("BEGIN " + insert +
                  "; update dorvel_ven.produto set codigo_produto = 10 where "
                  "sequencial_produto = 90; END;");
    EXPECT_THROW(block.execute(), platform::db::DatabaseError) << "codigo_produto is unique";
    // Runs straight after two failures over the same connection, so it also shows that the session
    // still accepts statements.
    expectAll({{"nothing of the failed blocks stays",
                "select count(*) n from dorvel_ven.produto where sequencial_produto = 90", one(N("0"))}});

    // The update changes the row inserted just before it in the block, so later statements must
    // see the work of earlier ones.
    block.setText("BEGIN " + insert +
                  "; update dorvel_ven.produto set descricao = 'bloco inteiro' where "
                  "sequencial_produto = 90; END;");
    block.execute();
    expectAll({{"a block that succeeds keeps all it did", produto("descricao", 90), one(T("bloco inteiro"))}});
    // Takes product 90 out again, because the rows are shared with the other tests.
    block.setText("delete from dorvel_ven.produto where sequencial_produto = 90");
    block.execute();
}

}  // namespace
