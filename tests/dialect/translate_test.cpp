/*
 * Checks the text that the Oracle translators produce, for the embedded SQLite engine and for the
 * PostgreSQL server. Most of the SQLite tests are tables of input and exact output run through one
 * helper, so a change in blanks, letter case or comments fails as well as a wrong rewrite. Further
 * tests feed in very long or deeply nested statements and require both translators to accept them
 * or refuse them with the same message. The last ones cover what differs on the server: role
 * changes and the names of session tables.
 */
#include "module_config.h"
#include "platform/db/dialect/oracle_to_postgres.h"
#include "platform/db/dialect/oracle_to_sqlite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using platform::db::dialect::DialectError;
using platform::db::dialect::OracleToSqlite;
using platform::db::dialect::routineFunctionName;

namespace {

// The unnamed namespace keeps this type apart from the different struct of the same name in
// semantics_test.cpp.
struct Case {
    const char* what;
    std::string oracle;
    std::string sqlite;
};

// Compares whole texts and carries on after a mismatch, so one run lists all cases that fail, each
// with its label and input.
void expectTranslations(const std::vector<Case>& cases) {
    const OracleToSqlite tr(dialect_test::moduleConfig());
    for (const Case& c : cases) EXPECT_EQ(tr.translate(c.oracle), c.sqlite) << c.what << "\n  in: " << c.oracle;
}

}  // namespace

TEST(DialectTranslate, RoutineFunctionNameIsLowerCaseWithUnderscores) {
    EXPECT_EQ(routineFunctionName("DORVEL.PKG_DORVEL.GET_EMPRESA"), "dorvel_pkg_dorvel_get_empresa");
    EXPECT_EQ(routineFunctionName("dorvel.Permissao_Empresa"), "dorvel_permissao_empresa");
}

// A routine called without parentheses gets an empty pair right after its name, so a following
// line end stays where it was. A dotted name must match a known routine in full: one more part, as
// in permissao_empresa.x, makes it an ordinary name.
TEST(DialectTranslate, ServerRoutinesBecomeFunctionCalls) {
    expectTranslations({
        {"without parentheses", "select DORVEL.PKG_DORVEL.Get_Empresa EMPRESA from dual",
         "select dorvel_pkg_dorvel_get_empresa() EMPRESA from dual"},
        {"at the end of a line",
         "SELECT LOGOTIPO FROM DORVEL_FIS.EMPRESA\r\n WHERE CODIGO_EMPRESA = DORVEL.PKG_DORVEL.GET_EMPRESA\r\n",
         "SELECT LOGOTIPO FROM DORVEL_FIS.EMPRESA\r\n WHERE CODIGO_EMPRESA = dorvel_pkg_dorvel_get_empresa()\r\n"},
        {"two parts with arguments", "where DORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1",
         "where dorvel_permissao_empresa(EMPRESA.CODIGO_EMPRESA)=1"},
        {"blank before the parenthesis", "select dorvel.pkg_erro.mensagem_erro (?1) mensagem from dual",
         "select dorvel_pkg_erro_mensagem_erro (?1) mensagem from dual"},
        {"unknown dotted names stay",
         "select dorvel.pkg_dorvel.outra, ro.sequencial_romaneio from dorvel_ven.romaneio ro",
         "select dorvel.pkg_dorvel.outra, ro.sequencial_romaneio from dorvel_ven.romaneio ro"},
        {"a longer name is not the routine", "select dorvel.permissao_empresa.x from t",
         "select dorvel.permissao_empresa.x from t"},
    });
}

// Words inside literals and comments look just like the ones rewritten elsewhere, so each rewrite
// has to work on tokens and not by searching the text. Here the output equals the input in all
// cases.
TEST(DialectTranslate, LiteralsAndCommentsAreNeverTouched) {
    expectTranslations({
        {"routine, SYSDATE, USER, NVL, || and (+) in a literal",
         "select 'DORVEL.PKG_DORVEL.GET_EMPRESA sysdate user nvl(a||b) f.x(+)' from dual",
         "select 'DORVEL.PKG_DORVEL.GET_EMPRESA sysdate user nvl(a||b) f.x(+)' from dual"},
        {"the same in a block comment",
         "select 1 /* DORVEL.PKG_DORVEL.GET_EMPRESA sysdate user nvl(a||b) x(+) */ from dual",
         "select 1 /* DORVEL.PKG_DORVEL.GET_EMPRESA sysdate user nvl(a||b) x(+) */ from dual"},
        {"line comment", "-- SYSDATE || USER\r\nselect 1 from dual", "-- SYSDATE || USER\r\nselect 1 from dual"},
        {"a switched-off clause keeps its colons",
         "select x from t where 1=1 /*ROMANEIO(R) and ro.x = :ROMANEIO ROMANEIO(R)*/",
         "select x from t where 1=1 /*ROMANEIO(R) and ro.x = :ROMANEIO ROMANEIO(R)*/"},
        {"colons of a time format stay", "select to_char(d, 'HH24:MI:SS') from t",
         "select to_char(d, 'HH24:MI:SS') from t"},
        {"a text of the engine's own dialect passes unchanged",
         "select * from(select count(1) n, \"Data\" from x.t group by \"Data\")tmp union all select 1, 2 from dual",
         "select * from(select count(1) n, \"Data\" from x.t group by \"Data\")tmp union all select 1, 2 from dual"},
    });
}

// The surroundings decide: sysdate and user are replaced only when they stand alone, not after a
// dot or in double quotes, and nvl only when a parenthesis follows.
TEST(DialectTranslate, SysdateUserAndNvl) {
    expectTranslations({
        {"SYSDATE", "SELECT SYSDATE \"Data\" FROM DUAL", "SELECT ora_sysdate() \"Data\" FROM DUAL"},
        {"USER keeps its quoted alias", "select user \"USER\" from dual", "select ora_user() \"USER\" from dual"},
        {"qualified names are columns", "select t.sysdate, t.user from t", "select t.sysdate, t.user from t"},
        {"a quoted \"USER\" is a name", "select \"USER\" from t", "select \"USER\" from t"},
        {"NVL in any case", "select NVL(a, 0), nvl (b,c) from t", "select coalesce(a, 0), coalesce (b,c) from t"},
        {"nvl as a column name stays", "select t.nvl, nvl from t", "select t.nvl, nvl from t"},
    });
}

// Three rewrites meet here: the missing FROM is inserted, the schema of a session table is
// replaced by temp while the table name keeps its letter case, and an ascending ORDER BY gets
// NULLS LAST, since SQLite puts NULL first where Oracle puts it last.
TEST(DialectTranslate, DeleteAndSessionTables) {
    expectTranslations({
        {"DELETE without FROM on a session table", "delete dorvel.dorvel_session where name like '*BDE*%'",
         "delete FROM temp.dorvel_session where name like '*BDE*%'"},
        {"DELETE with FROM stays", "DELETE FROM dorvel_ven.romaneio WHERE 1=0",
         "DELETE FROM dorvel_ven.romaneio WHERE 1=0"},
        {"reading the session table", "select * from dorvel.dorvel_session where name like '*BDE*%' order by n_value",
         "select * from temp.dorvel_session where name like '*BDE*%' order by n_value NULLS LAST"},
        {"upper case and a qualified column",
         "select DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO.chave from DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO",
         "select temp.INCONSISTENCIA_CONTABILIZACAO.chave from temp.INCONSISTENCIA_CONTABILIZACAO"},
        {"other tables of the schema stay", "select * from dorvel.outra_tabela", "select * from dorvel.outra_tabela"},
    });
}

// The schema written before a session table comes from the configuration, so it must not be fixed
// to temp in the translator. The second statement checks that an alias after the table survives.
TEST(DialectTranslate, SessionTablesGoToTheEnginesSessionSchema) {
    auto config = dialect_test::moduleConfig();
    config.sessionSchema = "session";
    const OracleToSqlite tr(config);
    EXPECT_EQ(tr.translate("delete dorvel.dorvel_session where name like '*BDE*%'"),
              "delete FROM session.dorvel_session where name like '*BDE*%'");
    EXPECT_EQ(tr.translate("select count(*) from dorvel_fis.inconsistencia_contabilizacao i"),
              "select count(*) from session.inconsistencia_contabilizacao i");
}

// The value compared is repeated as the first argument, already translated: for d + 1 >=
// '02/12/2026' the call gets ora_add(d, 1). A literal counts as a date only with a four-digit
// year, no leading blank and a day that exists, so 29/02/2028 is wrapped and 29/02/2027 stays
// text.
TEST(DialectTranslate, SessionDateLiteralsAreDatesWhereTheyMeetAValue) {
    expectTranslations({
        {"a period", "and r.data_saida between '01/12/2026' and '31/12/2026'",
         "and r.data_saida between ora_date_literal(r.data_saida, '01/12/2026') and "
         "ora_date_literal(r.data_saida, '31/12/2026')"},
        {"NOT BETWEEN, day and month of one digit", "where t.d not between '1/2/2026' and '9/2/2026'",
         "where t.d not between ora_date_literal(t.d, '1/2/2026') and ora_date_literal(t.d, '9/2/2026')"},
        {"either side of a comparison", "where d = '29/02/2028' or '1/1/2027' <= trunc(x)",
         "where d = ora_date_literal(d, '29/02/2028') or ora_date_literal(trunc(x), '1/1/2027') <= trunc(x)"},
        {"an IN list", "where d in ('1/12/2026', '01/12/26', ' 01/12/2026', '00/00/0000')",
         "where d in (ora_date_literal(d, '1/12/2026'), '01/12/26', ' 01/12/2026', '00/00/0000')"},
        {"a computed value", "where d + 1 >= '02/12/2026'",
         "where ora_add(d, 1) >= ora_date_literal(ora_add(d, 1), '02/12/2026')"},
        {"no such day", "where d = '31/02/2026' or d = '29/02/2027'", "where d = '31/02/2026' or d = '29/02/2027'"},
        {"a format model is no date", "select to_char(d, 'dd/mm/yyyy') from t",
         "select to_char(d, 'dd/mm/yyyy') from t"},
        {"a value that is not compared", "select '01/12/2026' d from dual", "select '01/12/2026' d from dual"},
        {"LIKE is no comparison of dates", "where d like '01/12/2026'", "where d like '01/12/2026'"},
    });
}

// One operator gives ora_add or ora_sub; two or more in a chain give a single ora_add_sub, whose
// first argument lists the operators and the rest the operands. In a - b + c, '-+' means b is
// subtracted from a and then c is added. Divisions nest instead, so a * b / c / d divides a * b by
// c first and the result by d. Multiplication keeps its sign, and comments stay behind the operand
// they followed.
TEST(DialectTranslate, ArithmeticBecomesCallsInTheServersOrder) {
    expectTranslations({
        {"division", "select 7/2 from dual", "select ora_div(7, 2) from dual"},
        {"a run of * and /", "select a * b / c / d from t", "select ora_div(ora_div(a * b, c), d) from t"},
        {"a chain of sums is one call, left to right", "select a - b + c from t",
         "select ora_add_sub('-+', a, b, c) from t"},
        {"products bind tighter", "select a + b * c - d / e from t",
         "select ora_add_sub('+-', a, b * c, ora_div(d, e)) from t"},
        {"a chain with signs and comments", "select -a /*x*/ - -1 + /*y*/ b from t",
         "select ora_add_sub('-+', -a/*x*/, -1/*y*/, b) from t"},
        {"chains in CASE operands of a chain",
         "select case when a = 1 then d + 1 - e end - 1 + case when b = 1 then 2 - d end from t",
         "select ora_add_sub('-+', case when a = 1 then ora_add_sub('+-', d, 1, e) end, 1, case when b = 1 then "
         "ora_sub(2, d) end) from t"},
        {"signs stay signs", "select -a - -1, x * -2 from t", "select ora_sub(-a, -1), x * -2 from t"},
        {"dates", "where d >= trunc(sysdate) - 30", "where d >= ora_sub(trunc(ora_sysdate()), 30)"},
        {"inside calls and parentheses", "select nvl(sum(l.peso - nvl(i.peso, 0)), 0), (a + 1) / 2 from t",
         "select coalesce(sum(ora_sub(l.peso, coalesce(i.peso, 0))), 0), ora_div((ora_add(a, 1)), 2) from t"},
        {"CASE operand", "select case when a = 1 then 2 end + 1 from t",
         "select ora_add(case when a = 1 then 2 end, 1) from t"},
        {"inside a CASE on the right", "select 1 + case when a = 1 then d + 1 else d - 1 end from t",
         "select ora_add(1, case when a = 1 then ora_add(d, 1) else ora_sub(d, 1) end) from t"},
        {"inside a CASE divisor", "select x / case when a = 1 then d - e end from t",
         "select ora_div(x, case when a = 1 then ora_sub(d, e) end) from t"},
        {"inside a divided CASE", "select case when a = 1 then d - e / 2 end / 2 from t",
         "select ora_div(case when a = 1 then ora_sub(d, ora_div(e, 2)) end, 2) from t"},
        {"inside nested CASEs on the right",
         "select 1 - case when a = 1 then 2 - case when b = 1 then d + 1 end end from t",
         "select ora_sub(1, case when a = 1 then ora_sub(2, case when b = 1 then ora_add(d, 1) end) end) from t"},
        {"the empty text is NULL", "select nvl('', 'x'), 'it''s' from t where a = ''",
         "select coalesce(NULL, 'x'), 'it''s' from t where a = NULL"},
    });
    const OracleToSqlite tr(dialect_test::moduleConfig());
    // A missing operand must be reported, or the output would hold a call with an empty argument.
    for (const char* broken : {"select 1 + from t", "select / 2 from t", "select 1 - from t", "select 7 / from t"})
        EXPECT_THROW(tr.translate(broken), DialectError) << broken;
}

// A chain becomes one call however many operands it has, while a chain in parentheses keeps a call
// of its own. A date literal next to || stays text, because it is joined here and not compared
// with a value.
TEST(DialectTranslate, ConcatenationChainsBecomeOraConcat) {
    expectTranslations({
        {"company list", "'('||to_char(codigo_empresa,'09')||') '||razao_social razao_social",
         "ora_concat('(', to_char(codigo_empresa,'09'), ') ', razao_social) razao_social"},
        {"manifest label", "SELECT r.sequencial_romaneio||' '||r.data FROM dorvel_ven.romaneio r",
         "SELECT ora_concat(r.sequencial_romaneio, ' ', r.data) FROM dorvel_ven.romaneio r"},
        {"placeholders", "select ?1 || ?2 from dual", "select ora_concat(?1, ?2) from dual"},
        {"binds tighter than +", "select a + b || c from t", "select ora_add(a, ora_concat(b, c)) from t"},
        {"binary minus before the chain", "select x - 1 || 'a' from t", "select ora_sub(x, ora_concat(1, 'a')) from t"},
        {"unary signs", "select -a || +b, (-1) || 'x' from t",
         "select ora_concat(-a, +b), ora_concat((-1), 'x') from t"},
        {"nested parentheses", "select (a || b) || c from t", "select ora_concat((ora_concat(a, b)), c) from t"},
        {"inside a call", "select upper(a || b) from t", "select upper(ora_concat(a, b)) from t"},
        {"CASE operand", "select CASE WHEN a = 1 THEN 'x' END || 'y' from t",
         "select ora_concat(CASE WHEN a = 1 THEN 'x' END, 'y') from t"},
        {"SYSDATE and routine operands", "select sysdate || DORVEL.PKG_DORVEL.GET_EMPRESA from dual",
         "select ora_concat(ora_sysdate(), dorvel_pkg_dorvel_get_empresa()) from dual"},
        {"quoted names", "select \"A\" || t.\"B c\" from t", "select ora_concat(\"A\", t.\"B c\") from t"},
        {"in a WHERE", "where a || b = 'xy' and c = 1", "where ora_concat(a, b) = 'xy' and c = 1"},
        {"a date literal is text here", "select '01/12/2026' || 'x' from dual",
         "select ora_concat('01/12/2026', 'x') from dual"},
    });
}

// BEGIN and END disappear, a routine call becomes a SELECT of its function, and other statements
// are translated in place, joined by semicolons. NULL statements are dropped, but a block of
// nothing else still has to give a statement, hence SELECT NULL. Semicolons inside literals do not
// split the block.
TEST(DialectTranslate, AnonymousBlocksBecomeStatements) {
    expectTranslations({
        {"NLS", "BEGIN DORVEL.SET_NLS_PARAMETERS; END;", "SELECT dorvel_set_nls_parameters()"},
        {"company", "BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(?1); END;", "SELECT dorvel_pkg_dorvel_set_empresa(?1)"},
        {"no blank before END", "BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;",
         "SELECT dorvel_fis_pkg_inconsistencia_contabil_grava_inconsistencia()"},
        {"two statements",
         "BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
         "DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;",
         "SELECT dorvel_fis_pkg_inconsistencia_contabil_zera_inconsistencia(); DELETE FROM "
         "temp.INCONSISTENCIA_CONTABILIZACAO"},
        {"lower case, line breaks, arguments translated",
         "begin\r\n  pkg.p(sysdate, '01/12/2026', a || b);\r\n  NULL;\r\nend;",
         "SELECT pkg_p(ora_sysdate(), '01/12/2026', ora_concat(a, b))"},
        {"a semicolon in a literal", "BEGIN x.p('a;b'); END;", "SELECT x_p('a;b')"},
        {"without the last semicolon", "BEGIN x.p END", "SELECT x_p()"},
        {"only NULL", "BEGIN NULL; END;", "SELECT NULL"},
        {"a statement with parentheses", "BEGIN update t set a = (select 1 from dual); END;",
         "update t set a = (select 1 from dual)"},
    });
}

// Both names become string literals: enclosing double quotes are removed and an apostrophe inside
// is doubled. A password that starts with digits reaches the translator as a number followed by a
// name, and the two must be put together again.
TEST(DialectTranslate, SetRoleBecomesACallWithQuotedArguments) {
    expectTranslations({
        {"plain", "SET ROLE DORVEL_USER IDENTIFIED BY ABC123XYZ", "SELECT ora_set_role('DORVEL_USER', 'ABC123XYZ')"},
        {"password starting with digits", "set role dorvel_user identified by 12AB34",
         "SELECT ora_set_role('dorvel_user', '12AB34')"},
        {"quoted password with a quote", "SET ROLE \"Role\" IDENTIFIED BY \"it's\"",
         "SELECT ora_set_role('Role', 'it''s')"},
    });
    const OracleToSqlite tr(dialect_test::moduleConfig());
    // Only the form with a role and a password has a call to go to, so any other form is refused
    // and not passed on.
    EXPECT_THROW(tr.translate("SET ROLE ALL"), DialectError);
}

// A table with a mark leaves the comma list and comes back as a LEFT JOIN behind the tables that
// remain. Its marked conditions move to ON, the others stay in WHERE in their order, and an empty
// WHERE vanishes. b.tipo(+) = 'X' has to move as well: left in WHERE, it would drop the rows of a
// that have no b, because NULL = 'X' is not true.
TEST(DialectTranslate, OuterJoinMarksBecomeLeftJoins) {
    expectTranslations({
        {"marked table after the other", "select a.x, b.y from t1 a, t2 b where b.id(+) = a.id and a.z = 1",
         "select a.x, b.y from t1 a LEFT JOIN t2 b ON b.id = a.id where a.z = 1"},
        {"marked table first, mark on the right, only condition", "select * from t2 b, t1 a where a.id = b.id(+)",
         "select * from t1 a LEFT JOIN t2 b ON a.id = b.id"},
        {"two conditions on one table, table without alias",
         "select * from a, s.b where a.id = b.id(+) and b.tipo(+) = 'X' and a.k = 1",
         "select * from a LEFT JOIN s.b ON a.id = b.id AND b.tipo = 'X' where a.k = 1"},
        {"BETWEEN keeps its AND", "select * from a, b where a.d between 1 and 2 and b.id(+) = a.id",
         "select * from a LEFT JOIN b ON b.id = a.id where a.d between 1 and 2"},
        {"middle condition, rest kept in order", "select * from a, b, c where a.k = c.k and b.id(+) = a.id and c.z = 2",
         "select * from a, c LEFT JOIN b ON b.id = a.id where a.k = c.k and c.z = 2"},
        {"nested SELECT and UNION ALL branches",
         "select x from (select a.x from a, b where b.id(+) = a.id) union all select c.x from c, d where d.id(+) = "
         "c.id",
         "select x from (select a.x from a LEFT JOIN b ON b.id = a.id) union all select c.x from c LEFT JOIN d ON d.id "
         "= c.id"},
        {"GROUP BY ends the WHERE", "select a.x, count(1) from a, b where b.id(+) = a.id group by a.x",
         "select a.x, count(1) from a LEFT JOIN b ON b.id = a.id group by a.x"},
        {"two marked tables", "select * from a, b, c where b.id(+) = a.id and c.id(+) = b.id",
         "select * from a LEFT JOIN b ON b.id = a.id LEFT JOIN c ON c.id = b.id"},
    });
}

TEST(DialectTranslate, OuterJoinMarksItCannotPlaceAreReported) {
    const OracleToSqlite tr(dialect_test::moduleConfig());
    // The cases are, in order: a mark under OR, a marked column without its table, a table that is
    // not in FROM, a mark inside parentheses, and two tables marked against each other. None has a
    // single table and condition that could be moved into a join as it stands.
    const std::vector<std::string> texts = {
        "select * from a, b where b.id(+) = a.id or a.x = 1",
        "select * from a, b where id(+) = a.id",
        "select * from a, b where c.id(+) = a.id",
        "select * from a, b where (b.id(+) = a.id)",
        "select * from a, b where b.id(+) = a.id and a.id(+) = b.k",
    };
    for (const std::string& t : texts) EXPECT_THROW(tr.translate(t), DialectError) << t;
}

TEST(DialectTranslate, ABlockMustEndWithEnd) {
    const OracleToSqlite tr(dialect_test::moduleConfig());
    // A block that stops early is refused as a whole; its first statement is not translated on its
    // own.
    EXPECT_THROW(tr.translate("BEGIN x.p;"), DialectError);
}

// Nesting without end is refused, not followed until the stack runs out.
TEST(DialectTranslate, NestingBeyondAnyRealStatementIsRefused) {
    const OracleToSqlite tr(dialect_test::moduleConfig());
    const auto nested = [](std::size_t depth) {
        return "select " + std::string(depth, '(') + "1" + std::string(depth, ')') + " from dual";
    };
    // Together the two depths show that the limit leaves ordinary nesting alone: 100 levels pass,
    // and 50,000 are refused at the limit of 500 that the message names.
    EXPECT_NO_THROW(tr.translate(nested(100)));
    // Caught by hand because the message matters: a DialectError for some other reason would
    // satisfy EXPECT_THROW.
    try {
        tr.translate(nested(50000));
        ADD_FAILURE() << "50,000 nested parentheses were followed";
    } catch (const DialectError& e) {
        EXPECT_NE(std::string(e.what()).find("aninha parênteses com mais de 500 níveis"), std::string::npos)
            << e.what();
    }
}

namespace {

// What a translation of the statement for each engine does: "" when it is
// translated, the dialect's message when it is refused.
std::pair<std::string, std::string> outcomes(const std::string& sql) {
    const OracleToSqlite embedded(dialect_test::moduleConfig());
    const platform::db::dialect::OracleToPostgres server({{"dorvel.dorvel_session"}});
    std::pair<std::string, std::string> out;
    // Each engine has its own try block, so a refusal by the first does not hide what the second
    // does. Only DialectError counts as a refusal; another exception leaves the function and fails
    // the test.
    try {
        embedded.translate(sql);
    } catch (const DialectError& e) {
        out.first = e.what();
    }
    try {
        server.translate(sql);
    } catch (const DialectError& e) {
        out.second = e.what();
    }
    return out;
}

}  // namespace

// Statements of 64 KB in the shapes that stress the rewrites: each is
// translated for both engines or refused by both with the same message,
// never followed until the stack runs out. A chain of + and - is one flat
// call on the embedded engine; a chain of quotients nests one call per
// operator there: up to 1,000 deep it is translated, beyond that refused on
// both with a message that says why.
TEST(DialectTranslate, LongStatementsAreTranslatedOrRefusedAlikeWithinBounds) {
    // Adds whole pairs of separator and item until the text reaches 64 KB, so the statement never
    // ends in the middle of an item. With "1" and "+" each step adds two characters, which gives
    // 32,765 terms.
    const auto repeated = [](const std::string& head, const std::string& item, const std::string& separator,
                             const std::string& tail) {
        std::string sql = head + item;
        while (sql.size() < 64 * 1024) sql += separator + item;
        return sql + tail;
    };
    struct Shape {
        const char* what;
        std::string sql;
        bool refused;
    };
    // The chain of quotients is the one shape refused: each division wraps the call before it, so
    // some 32,000 of them go far beyond 1,000 levels. A sum of the same length passes because it
    // stays flat.
    const Shape shapes[] = {
        {"32,000-term sum", repeated("select ", "1", "+", " from dual"), false},
        {"a long chain of + and -", repeated("select ", "d + 1", " - ", " from t"), false},
        {"a chain of quotients", repeated("select ", "a", "/", " from t"), true},
        {"a chain of CASE operands", repeated("select ", "case when a = 1 then 2 end", " - ", " from t"), false},
        {"many short sums", repeated("select ", "1+1", ", ", " from dual"), false},
        {"a long concatenation", repeated("select ", "'a'", " || ", " from dual"), false},
        {"an IN list of dates", repeated("select 1 from t where d in (", "'01/02/2024'", ", ", ")"), false},
        {"date comparisons", repeated("select 1 from t where ", "d = '01/02/2024'", " or ", ""), false},
        {"literals compared with literals", repeated("select 1 from t where ", "'01/02/2024'", " = ", ""), false},
        {"sysdate and package calls",
         repeated("select ", "sysdate, dorvel.pkg_dorvel.get_empresa, user, nvl(a, 1)", ", ", " from dual"), false},
        {"an ORDER BY list", repeated("select a from t order by ", "a desc", ", ", ""), false},
        {"outer joins", repeated("select 1 from a, b where ", "a.x = b.x(+)", " and ", ""), false},
        {"DECODE calls", repeated("select ", "decode(a, 1, 'x', 'y')", ", ", " from t"), false},
        {"subqueries in FROM", repeated("select 1 from ", "(select 1 from dual)", ", ", ""), false},
        {"FROM words", repeated("select 1 ", "from", " ", " t"), false},
        {"comments between operands", repeated("select 1", "/*c*/", "", " + 1 from dual"), false},
    };
    for (const Shape& shape : shapes) {
        const auto [embedded, server] = outcomes(shape.sql);
        // Equal outcomes mean either two empty strings or the same message twice; the next check
        // settles which of the two was expected.
        EXPECT_EQ(embedded, server) << shape.what;
        EXPECT_EQ(!embedded.empty(), shape.refused) << shape.what << ": " << embedded;
        if (shape.refused)
            EXPECT_NE(embedded.find("aninha expressões com mais de 1000 níveis"), std::string::npos)
                << shape.what << ": " << embedded;
    }

    // CASE ... END operands nested on the right of operators, each with
    // operators of its own: refused beyond 32 levels on both, within bounds.
    const auto nestedCases = [](const std::string& op) {
        // Each level opens a CASE in the THEN branch of the one before, giving "1 + case when a =
        // 1 then 2 + case ...". A level takes 25 characters, so 64 KB holds about 2,600 of them,
        // far more than the 32 allowed.
        std::string sql = "select 1";
        std::size_t levels = 0;
        for (; sql.size() < 64 * 1024; ++levels) sql += " " + op + " case when a = 1 then 2";
        // levels is counted outside the loop that opens the CASEs so that exactly as many are
        // closed; otherwise the statement could be refused for a missing END instead of its depth.
        for (std::size_t i = 0; i < levels; ++i) sql += " end";
        return sql + " from t";
    };
    // Sums and quotients are built in different ways, so the limit on nested CASEs is checked for
    // both.
    for (const std::string op : {"+", "/"}) {
        const auto [embedded, server] = outcomes(nestedCases(op));
        EXPECT_EQ(embedded, server) << op;
        EXPECT_NE(embedded.find("CASE ... END de operadores com mais de 32 níveis"), std::string::npos) << embedded;
    }
}

// A chain of + and - is one call of up to 127 arguments (the operators'
// text, then the operands); a longer one hands its operands over in lists
// of up to 127, lists of lists beyond 127 lists, so that it nests a few
// calls deep however long it is.
TEST(DialectTranslate, AChainOfSumsIsOneCallOfListsOfOperands) {
    const OracleToSqlite embedded(dialect_test::moduleConfig());
    const auto chain = [](int operators) {
        std::string sql = "select 7";
        // The operators repeat in threes, + - +, and a subtracted operand is 2 while an added one
        // is 1. The text starts 7+1-2+1+1-2, so both the operator list and the operands show at a
        // glance whether their order was kept.
        for (int i = 0; i < operators; ++i) sql += i % 3 == 1 ? "-2" : "+1";
        return sql + " from dual";
    };
    const auto count = [](const std::string& sql, const std::string& what) {
        std::size_t n = 0;
        for (std::size_t at = sql.find(what); at != std::string::npos; at = sql.find(what, at + 1)) ++n;
        return n;
    };
    // The largest chain that fits in one call: 126 operands and the text of the operators make 127
    // arguments.
    const std::string one = embedded.translate(chain(125));  // 126 operands
    EXPECT_EQ(count(one, "ora_add_sub("), 1u);
    EXPECT_EQ(count(one, "ora_terms("), 0u);
    EXPECT_EQ(one.find("select ora_add_sub('+-++-+"), 0u) << one.substr(0, 40);
    EXPECT_NE(one.find("', 7, 1, 2, 1, 1, 2,"), std::string::npos) << one.substr(0, 160);

    // One operand more would make 128 arguments, so all 127 operands move into one ora_terms list
    // and the outer call is left with two arguments.
    const std::string list = embedded.translate(chain(126));  // 127 operands
    EXPECT_EQ(count(list, "ora_terms("), 1u);
    EXPECT_NE(list.find("', ora_terms(7, 1, 2, 1, 1, 2,"), std::string::npos) << list.substr(0, 160);
    // The last operator is number 125 counted from 0, and 125 % 3 is 2, so the chain ends in +1.
    // The two parentheses close the list and the outer call.
    EXPECT_EQ(list.substr(list.size() - std::string(", 1)) from dual").size()), ", 1)) from dual");

    const std::string lists = embedded.translate(chain(127 * 126));  // 16,003 operands: 127 lists in one
    // 126 full lists of 127 hold 16,002 operands, and the one left over needs a 127th list. The
    // list that holds these lists adds one more call, 128 in all.
    EXPECT_EQ(count(lists, "ora_terms("), 127u + 1u);
    EXPECT_NE(lists.find("', ora_terms(ora_terms(7, 1, 2,"), std::string::npos) << lists.substr(0, 160);
    // Length alone is no reason to refuse: 200,000 operators are translated for both engines,
    // because the nesting grows by one level only when the lists overflow.
    EXPECT_EQ(outcomes(chain(200000)), std::make_pair(std::string(), std::string()));
}

// On the server SET ROLE is no statement at all: the session connects again
// as the role's login, whose password the server checks (pg_session.h).
TEST(DialectTranslate, ServerSetRoleCarriesNoPasswordInItsStatements) {
    const platform::db::dialect::OracleToPostgres server({{"dorvel.dorvel_session"}});
    const auto t = server.translate("SET ROLE DORVEL_USER IDENTIFIED BY Segredo0Do0Papel");
    // Has to stop the test on failure, since the lines below read through roleRequest.
    ASSERT_TRUE(t.roleRequest.has_value());
    EXPECT_EQ(t.roleRequest->role, "DORVEL_USER");
    EXPECT_EQ(t.roleRequest->password, "Segredo0Do0Papel");
    // The password may travel in roleRequest but not in SQL text, and no statements at all is the
    // strictest form of that. front() is evaluated only when the check fails, when there is a
    // statement to show.
    EXPECT_TRUE(t.statements.empty()) << t.statements.front().sql;
    // A plain query must not carry a role request, so that a caller can tell the two apart by this
    // field.
    EXPECT_FALSE(server.translate("select 1 from dual").roleRequest.has_value());
}

// On the server a session table is named bare, so the session's own
// temporary table is found once it has one, and the database's empty one
// before; other tables keep their schema.
TEST(DialectTranslate, ServerSessionTablesAreNamedWithoutTheirSchema) {
    // The server is told which tables are session tables by the names passed here, in lower case;
    // the first statement writes the name in upper case and must still match. Where the embedded
    // engine gets the prefix temp, the server gets no prefix. In the INSERT the target loses its
    // schema while dorvel_fis.empresa, not being in the set, keeps it.
    const platform::db::dialect::OracleToPostgres server({{"dorvel.dorvel_session"}});
    const std::pair<std::string, std::string> cases[] = {
        {"select s.name from DORVEL.DORVEL_SESSION s where s.name like '*BDE*%'",
         "select s.name from DORVEL_SESSION s where s.name like '*BDE*%'"},
        {"delete dorvel.dorvel_session where name like '*BDE*%'",
         "delete FROM dorvel_session where name like '*BDE*%'"},
        {"insert into dorvel.dorvel_session (name) select razao_social from dorvel_fis.empresa",
         "insert into dorvel_session (name) select razao_social from dorvel_fis.empresa"},
    };
    for (const auto& [oracle, expected] : cases) {
        const auto t = server.translate(oracle);
        // Exactly one statement is expected, and the check must stop the test before statements[0]
        // is read from an empty list.
        ASSERT_EQ(t.statements.size(), 1u) << oracle;
        EXPECT_EQ(t.statements[0].sql, expected) << oracle;
    }
}
