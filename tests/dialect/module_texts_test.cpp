// Every SQL text the module sends, exactly as it sends it (lines joined by
// CRLF, parameters already replaced by the query layer), translated and run
// on an embedded database with stand-ins for the engine's server logic.
#include "module_config.h"
#include "platform/db/dialect/oracle_to_sqlite.h"
#include "query_layer.h"
#include "report_fixture.h"
#include "test_database.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

using namespace dialect_test;
using platform::db::dialect::OracleToSqlite;

namespace {

// What the stand-ins of the server logic were told.
struct ServerState {
    std::string role, password;
    int nlsCalls = 0, recorded = 0, cleared = 0;
    double company = 0;
};

// Works only in functions registered through addFunction, which hands SQLite the ServerState
// pointer as user data.
ServerState& state(sqlite3_context* ctx) { return *static_cast<ServerState*>(sqlite3_user_data(ctx)); }

std::string argText(sqlite3_value* v) {
    // sqlite3_value_text gives a null pointer for SQL NULL, from which a std::string must not be
    // built; NULL therefore reads as an empty string.
    const auto* p = reinterpret_cast<const char*>(sqlite3_value_text(v));
    return p ? p : "";
}

// fn is a plain function pointer, so the lambdas passed in must capture nothing and reach the
// fixture's state through s. SQLite matches functions by name and argument count, so args must
// equal the number of arguments in the translated call.
void addFunction(sqlite3* db, const char* name, int args, ServerState* s,
                 void (*fn)(sqlite3_context*, int, sqlite3_value**)) {
    ASSERT_EQ(sqlite3_create_function_v2(db, name, args, SQLITE_UTF8, s, fn, nullptr, nullptr, nullptr), SQLITE_OK);
}

// The last part gets a CRLF too: {"a", "b"} becomes a CRLF b CRLF.
std::string lines(std::initializer_list<const char*> parts) {
    std::string out;
    for (const char* p : parts) out += std::string(p) + "\r\n";
    return out;
}

// Of the three manifests in the fixture data, 7001 and 7002 pass these conditions and 7003 fails
// because it belongs to company 2.
const char* kSearchSql =
    "select /*PRG# 351*/ r.sequencial_romaneio \"Romaneio\",        TRUNC(r.data) \"Data\"   from dorvel_ven.romaneio "
    "r  "
    "where r.codigo_empresa =   1   and r.data_saida between '01/12/2026' and '31/12/2026'    and r.situacao = 'A'    "
    "order by r.data desc       ";

// Gives each test its own database, server state and translator, since googletest builds a new
// fixture object per test. Text passed to run goes through translation; text passed to db.run is
// already in SQLite's dialect and serves to set up and check stored rows.
class ModuleTexts : public ::testing::Test {
protected:
    // The names of the dorvel functions are the configured routine names with dots turned into
    // underscores: dorvel.pkg_dorvel.set_empresa is called as dorvel_pkg_dorvel_set_empresa.
    // Renaming one side alone leaves the translated text calling an unknown function.
    void SetUp() override {
        sqlite3* h = db.handle();
        addFunction(h, "ora_sysdate", 0, &server, [](sqlite3_context* c, int, sqlite3_value**) {
            sqlite3_result_text(c, "2026-12-14 10:20:30", -1, SQLITE_STATIC);
        });
        addFunction(h, "ora_user", 0, &server,
                    [](sqlite3_context* c, int, sqlite3_value**) { sqlite3_result_text(c, "ANA", -1, SQLITE_STATIC); });
        addFunction(h, "ora_set_role", 2, &server, [](sqlite3_context* c, int, sqlite3_value** v) {
            state(c).role = argText(v[0]);
            state(c).password = argText(v[1]);
            sqlite3_result_null(c);
        });
        addFunction(h, "dorvel_set_nls_parameters", 0, &server, [](sqlite3_context* c, int, sqlite3_value**) {
            ++state(c).nlsCalls;
            sqlite3_result_null(c);
        });
        addFunction(h, "dorvel_pkg_dorvel_set_empresa", 1, &server, [](sqlite3_context* c, int, sqlite3_value** v) {
            state(c).company = sqlite3_value_double(v[0]);
            sqlite3_result_null(c);
        });
        addFunction(h, "dorvel_pkg_dorvel_get_empresa", 0, &server, [](sqlite3_context* c, int, sqlite3_value**) {
            sqlite3_result_int64(c, sqlite3_int64(state(c).company));
        });
        addFunction(h, "dorvel_permissao_empresa", 1, &server, [](sqlite3_context* c, int, sqlite3_value** v) {
            sqlite3_result_int(c, sqlite3_value_int(v[0]) != 3 ? 1 : 0);  // company 3 is not permitted
        });
        addFunction(h, "dorvel_pkg_erro_mensagem_erro", 1, &server, [](sqlite3_context* c, int, sqlite3_value** v) {
            const std::string out = "Traduzido: " + argText(v[0]);
            // SQLite must copy the text now, because out is destroyed when the lambda returns.
            sqlite3_result_text(c, out.c_str(), int(out.size()), SQLITE_TRANSIENT);
        });
        addFunction(h, "dorvel_fis_pkg_inconsistencia_contabil_grava_inconsistencia", 0, &server,
                    [](sqlite3_context* c, int, sqlite3_value**) {
                        ++state(c).recorded;
                        sqlite3_result_null(c);
                    });
        addFunction(h, "dorvel_fis_pkg_inconsistencia_contabil_zera_inconsistencia", 0, &server,
                    [](sqlite3_context* c, int, sqlite3_value**) {
                        ++state(c).cleared;
                        sqlite3_result_null(c);
                    });
        db.run(reportFixtureSql());
        db.run(
            "INSERT INTO dorvel_fis.empresa VALUES (3, 'Gama', NULL);"
            "UPDATE dorvel_fis.empresa SET logotipo = x'89504E47' WHERE codigo_empresa = 2;"
            "CREATE VIEW dual AS SELECT 'X' AS dummy;"
            "CREATE TEMP TABLE dorvel_session (name TEXT, c_value TEXT, n_value NUMBER);"
            "CREATE TEMP TABLE inconsistencia_contabilizacao (codigo_empresa INTEGER, data TEXT, chave INTEGER,"
            "  especie TEXT, documento TEXT, descricao_erro TEXT);");
    }

    // Runs a text as the module writes it: parameters replaced, translated.
    Rows run(const std::string& moduleSql, const std::vector<Param>& params = {}) {
        // Only the text is passed on, not the names found, so params must be listed by first
        // appearance of their names, with one value for a name that occurs twice.
        return db.run(translator.translate(replaceParameters(moduleSql).sql), params);
    }

    TestDatabase db;
    ServerState server;
    OracleToSqlite translator{moduleConfig()};
};

Cell text(const std::string& t) { return {SQLITE_TEXT, t}; }
Cell integer(const std::string& t) { return {SQLITE_INTEGER, t}; }

}  // namespace

TEST_F(ModuleTexts, AfterConnectStatements) {
    // The unquoted role and password have to arrive as two text arguments with their upper case
    // kept.
    run("SET ROLE DORVEL_USER IDENTIFIED BY K7L6Q4F7L7R4G3J3D3T9V7V4D7N8E");
    EXPECT_EQ(server.role, "DORVEL_USER");
    EXPECT_EQ(server.password, "K7L6Q4F7L7R4G3J3D3T9V7V4D7N8E");
    run("BEGIN DORVEL.SET_NLS_PARAMETERS; END;");
    EXPECT_EQ(server.nlsCalls, 1);
    run("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:empresa); END;", {2.0});
    EXPECT_EQ(server.company, 2.0);
}

TEST_F(ModuleTexts, HandoffReadAndDelete) {
    db.run(
        "INSERT INTO temp.dorvel_session VALUES ('*BDE*LANGUAGE', '2', 3), ('*BDE*SERVER NAME', 'PROD', 1),"
        " ('OUTRA', 'x', 0), ('*BDE*DEFAULT COMPANY', NULL, 2)");
    // Sorting by n_value gives 1, 2, 3, so the server name comes first and the row with the NULL
    // c_value second. In LIKE the asterisk is an ordinary character; only % is a wildcard here.
    const Rows rows = run("select * from dorvel.dorvel_session where name like '*BDE*%' order by n_value");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0], text("*BDE*SERVER NAME"));
    EXPECT_EQ(rows[1][1], Cell{});
    EXPECT_EQ(rows[2][0], text("*BDE*LANGUAGE"));
    // SQLite requires FROM after DELETE, which this text omits, so the translation has to supply
    // it. The row OUTRA lacks the prefix and stays.
    run("delete dorvel.dorvel_session where name like '*BDE*%'");
    EXPECT_EQ(db.run("select name from temp.dorvel_session"), (Rows{{text("OUTRA")}}));
}

TEST_F(ModuleTexts, QueryHelpers) {
    run("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:empresa); END;", {2.0});
    EXPECT_EQ(run("select RAZAO_SOCIAL NOME from DORVEL_FIS.EMPRESA WHERE Codigo_Empresa=:empresa", {1.0}),
              (Rows{{text("Frigorífico Alfa")}}));
    // No parameter is passed: company 2, set at the top of the test, comes from GET_EMPRESA,
    // written without parentheses as Oracle allows.
    const Rows logo = run(
        lines({"SELECT LOGOTIPO FROM DORVEL_FIS.EMPRESA", " WHERE CODIGO_EMPRESA = DORVEL.PKG_DORVEL.GET_EMPRESA"}));
    ASSERT_EQ(logo.size(), 1u);
    // The hex escape ends at P, which is no hex digit, so this is the four bytes 89 50 4E 47
    // stored by SetUp.
    EXPECT_EQ(logo[0][0], (Cell{SQLITE_BLOB, "\x89PNG"}));
    EXPECT_EQ(run("select user \"USER\" from dual"), (Rows{{text("ANA")}}));
    EXPECT_EQ(db.columnNames(), (std::vector<std::string>{"USER"}));
    EXPECT_EQ(run("select DORVEL.PKG_DORVEL.Get_Empresa EMPRESA from dual"), (Rows{{integer("2")}}));
    EXPECT_EQ(db.columnNames(), (std::vector<std::string>{"EMPRESA"}));
    EXPECT_EQ(run("SELECT SYSDATE \"Data\" FROM DUAL"), (Rows{{text("2026-12-14 10:20:30")}}));
    EXPECT_EQ(db.columnNames(), (std::vector<std::string>{"Data"}));
    // The manifest look-up binds the typed number as text.
    EXPECT_EQ(run(lines({"SELECT r.sequencial_romaneio||' '||r.data FROM dorvel_ven.romaneio r WHERE "
                         "sequencial_romaneio = :1"}),
                  {std::string("7001")}),
              (Rows{{text("7001 05/12/2026")}}));
    EXPECT_TRUE(
        run(lines(
                {"SELECT r.sequencial_romaneio||' '||r.data FROM dorvel_ven.romaneio r WHERE sequencial_romaneio = :1",
                 "AND (situacao = 'F')"}),
            {std::string("7001")})
            .empty());
}

TEST_F(ModuleTexts, CompanyListShowsPermittedCompaniesWithTheirCode) {
    const Rows rows = run(
        lines({"select /*PRG# 351*/ codigo_empresa,",
               "       '('||to_char(codigo_empresa,'09')||') '||razao_social razao_social", "from dorvel_fis.empresa",
               "where DORVEL.PERMISSAO_EMPRESA(EMPRESA.CODIGO_EMPRESA)=1", "order by empresa.razao_social"}));
    // The format '09' keeps a leading blank for the sign, hence ( 02). Sorting uses the table's
    // column, since razao_social is qualified there: Beta precedes Frigorífico, whereas sorting by
    // the alias would put ( 01) first.
    EXPECT_EQ(rows, (Rows{{integer("2"), text("( 02) Beta Carnes")}, {integer("1"), text("( 01) Frigorífico Alfa")}}));
}

TEST_F(ModuleTexts, ManifestSearchWrappedByTheSearchDialog) {
    const std::string opened =
        lines({"SELECT * FROM (", kSearchSql, ")", "/* Clausula WHERE */", "/* Clausula ORDER BY */"});
    EXPECT_EQ(run(opened), (Rows{{integer("7002"), text("2026-12-20")}, {integer("7001"), text("2026-12-05")}}));
    EXPECT_EQ(db.columnNames(), (std::vector<std::string>{"Romaneio", "Data"}));

    const std::string searched = lines({"SELECT * FROM (", kSearchSql, ")", "/* Clausula WHERE */",
                                        "WHERE Upper(\"Romaneio\") LIKE '7001%' ", "/* Clausula ORDER BY */"});
    EXPECT_EQ(run(searched), (Rows{{integer("7001"), text("2026-12-05")}}));

    // "Data" in the outer query is the inner alias of the truncated date, 2026-12-05 and
    // 2026-12-20 here. Compared as plain text with '06/12/2026' both would pass, as 2 sorts after
    // 0; only a converted literal drops 7001.
    const std::string ordered =
        lines({"SELECT * FROM (", kSearchSql, ")", "/* Clausula WHERE */", "WHERE \"Data\" >= '06/12/2026' ",
               "/* Clausula ORDER BY */", "ORDER BY \"Data\""});
    EXPECT_EQ(run(ordered), (Rows{{integer("7002"), text("2026-12-20")}}));
}

TEST_F(ModuleTexts, ErrorTranslationAndAccountingInconsistencies) {
    EXPECT_EQ(run("select dorvel.pkg_erro.mensagem_erro(:1) mensagem from dual", {std::string("ORA-20001: falha")}),
              (Rows{{text("Traduzido: ORA-20001: falha")}}));

    run("BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;END;");
    EXPECT_EQ(server.recorded, 1);
    // The first description is 303 characters long, 3 plus 300 repeated, so substr has something
    // to cut. The later date is inserted first, so the expected row order can only come from the
    // sort.
    db.run(
        "INSERT INTO temp.inconsistencia_contabilizacao VALUES"
        " (1, '2026-12-14', 2, 'NF', '123', 'b: ' || printf('%.300c', 'x')),"
        " (1, '2026-12-13', 1, 'CTE', '77', 'a')");
    const Rows rows = run(
        lines({"select i.*,", "       substr(i.descricao_erro, 1, 250) descricao",
               "  from dorvel_fis.inconsistencia_contabilizacao i", "order by i.data,", "         i.especie", " "}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0][3], text("CTE"));
    // i.* yields the table's six columns at indexes 0 to 5, which puts descricao at 6.
    EXPECT_EQ(rows[1][6].text.size(), 250u);

    // One block holds two statements, and both must take effect: the routine call shows in cleared
    // and the delete empties the table.
    run("BEGIN  DORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;  DELETE "
        "DORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;END;");
    EXPECT_EQ(server.cleared, 1);
    EXPECT_TRUE(db.run("select * from temp.inconsistencia_contabilizacao").empty());
}
