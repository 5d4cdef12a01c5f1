// A server session on a connection: its routines, company permission and
// current company, national-language settings, and the session-private tables.
#include "embdb_fixture.h"

#include "db/accounts.h"
#include "db/server/session_state.h"
#include "db/server/sql_function.h"
#include "db/server_session.h"
#include "platform/db/errors.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <algorithm>
#include <memory>

using namespace dorvel::embedded;
using namespace embdb_test;
using platform::db::sqlite::Statement;

namespace {

bool functionExists(sqlite3* db, const std::string& name) {
    return number(db, "SELECT count(*) FROM pragma_function_list WHERE name = '" + name + "'") > 0;
}

// SQLite function names take no schema or package prefix, so the dots become underscores:
// "dorvel.pkg_dorvel.get_empresa" is called as "dorvel_pkg_dorvel_get_empresa". The argument is
// taken by value because it is edited in place.
std::string sqlName(std::string dotted) {
    std::replace(dotted.begin(), dotted.end(), '.', '_');
    return dotted;
}

}  // namespace

// Two users, DEMO seeing companies 1 to 3 and GERENTE 1 to 5, hashed once for
// the suite; each test works on its own copy of the files.
class Session : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        prototype_ = new SchemaFolder;
        // This connection closes when the function returns, before the first test copies the
        // files. Only the .db files are copied, so rows still waiting in a write-ahead log would
        // be lost to the copies; closing the last connection moves them into the database file.
        AttachedDatabase setup(prototype_->path());
        addUser(setup.handle(), "DEMO", "senha-demo");
        addUser(setup.handle(), "GERENTE", "senha-gerente");
        for (int company : {1, 2, 3}) grantCompany(setup.handle(), "DEMO", company);
        for (int company : {1, 2, 3, 4, 5}) grantCompany(setup.handle(), "GERENTE", company);
    }
    static void TearDownTestSuite() { delete prototype_; }

    // GoogleTest builds a new fixture for each test, so the folder member already has schema files
    // of its own here. They are replaced by the prototype's, and overwrite_existing is needed
    // because copy_file otherwise fails on a file that exists.
    void SetUp() override {
        for (const auto& schema : schemaNames())
            std::filesystem::copy_file(schemaFile(prototype_->path(), schema), schemaFile(folder.path(), schema),
                                       std::filesystem::copy_options::overwrite_existing);
    }

    // Shared by the whole suite and only read after SetUpTestSuite; tests write to their own
    // folder, so no test sees the rows of another.
    static SchemaFolder* prototype_;
    SchemaFolder folder;
};
SchemaFolder* Session::prototype_ = nullptr;

TEST_F(Session, RegistersEveryListedRoutineAndRemovesThemWhenItEnds) {
    const std::set<std::string> expected{
        "dorvel.permissao_empresa",
        "dorvel.pkg_dorvel.get_empresa",
        "dorvel.pkg_dorvel.set_empresa",
        "dorvel.set_nls_parameters",
        "dorvel.pkg_erro.mensagem_erro",
        "dorvel_fis.pkg_inconsistencia_contabil.grava_inconsistencia",
        "dorvel_fis.pkg_inconsistencia_contabil.zera_inconsistencia",
        "dorvel_fis.pkg_contabilizacao.contabiliza_documento",
    };
    // Comparing whole sets catches a routine that was added without being listed here as well as
    // one that is absent.
    EXPECT_EQ(routineNames(), expected);
    EXPECT_EQ(sessionTables(),
              (std::set<std::string>{"dorvel.dorvel_session", "dorvel_fis.inconsistencia_contabilizacao"}));

    AttachedDatabase db(folder.path());
    // Taken before a session starts, so the later positive checks can only be due to the session.
    for (const auto& name : routineNames()) EXPECT_FALSE(functionExists(db.handle(), sqlName(name))) << name;
    {
        // The user is given in lower case and reported in upper case, which is how the accounts
        // were stored in SetUpTestSuite.
        ServerSession session(db.handle(), "demo");
        EXPECT_EQ(session.user(), "DEMO");
        for (const auto& name : routineNames()) EXPECT_TRUE(functionExists(db.handle(), sqlName(name))) << name;
        // This function is not among routineNames(), so the loops do not cover it and it is
        // checked separately both times.
        EXPECT_TRUE(functionExists(db.handle(), "ora_set_role"));
        // The count does two jobs: the query fails if the table does not exist, and a new session
        // must start with it empty.
        EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM session.dorvel_session"), 0);
        EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM session.inconsistencia_contabilizacao"), 0);
    }
    // The connection is still open here, so the functions are gone because the session ended and
    // not because the database was closed.
    for (const auto& name : routineNames()) EXPECT_FALSE(functionExists(db.handle(), sqlName(name))) << name;
    EXPECT_FALSE(functionExists(db.handle(), "ora_set_role"));
}

TEST_F(Session, CompanyPermissionDependsOnTheSessionsUser) {
    AttachedDatabase demoDb(folder.path()), managerDb(folder.path());
    ServerSession demo(demoDb.handle(), "demo");
    ServerSession manager(managerDb.handle(), "Gerente");
    struct Case {
        const char* argument;
        const char* demoSees;
        const char* managerSees;
    };
    // DEMO has companies 1 to 3 and GERENTE 1 to 5, so 4 and 5 tell the two users apart and 6 is
    // refused to both. A company may arrive as 2.0 or as the text '2' and counts as 2. NULL
    // answers 0 and not NULL, so a filter comparing with 1 simply drops the row.
    const Case cases[] = {
        {"1", "1", "1"}, {"3", "1", "1"},   {"4", "0", "1"},   {"5", "0", "1"},
        {"6", "0", "0"}, {"2.0", "1", "1"}, {"'2'", "1", "1"}, {"NULL", "0", "0"},
    };
    for (const auto& c : cases) {
        const std::string sql = std::string("SELECT dorvel_permissao_empresa(") + c.argument + ")";
        EXPECT_EQ(value(demoDb.handle(), sql), c.demoSees) << sql;
        EXPECT_EQ(value(managerDb.handle(), sql), c.managerSees) << sql;
    }
    // Text that is not a number raises an error instead of answering 0, so a wrong argument is not
    // mistaken for a lack of permission.
    const Outcome notANumber = run(demoDb.handle(), "SELECT dorvel_permissao_empresa('abc')");
    EXPECT_NE(notANumber.error.find("ORA-06502"), std::string::npos) << notANumber.error;
    // The company list of the report window.
    exec(demoDb.handle(),
         "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES "
         "(1, 'Alfa'), (2, 'Beta'), (4, 'Delta')");
    // Company 4 is stored but outside DEMO's 1 to 3, so it is filtered out. The inner query sorts
    // by name, Alfa then Beta, and the outer one joins the numbers to "1,2".
    EXPECT_EQ(value(demoDb.handle(),
                    "SELECT group_concat(codigo_empresa) FROM (SELECT codigo_empresa FROM "
                    "dorvel_fis.empresa WHERE dorvel_permissao_empresa(codigo_empresa) = 1 "
                    "ORDER BY razao_social)"),
              "1,2");
}

TEST_F(Session, CurrentCompanyBelongsToOneSession) {
    AttachedDatabase first(folder.path()), second(folder.path());
    ServerSession a(first.handle(), "DEMO"), b(second.handle(), "DEMO");
    // Before a company is set the result is SQL NULL, which arrives as an empty optional and not
    // as 0 or an empty text.
    EXPECT_EQ(run(first.handle(), "SELECT dorvel_pkg_dorvel_get_empresa()").value, std::nullopt);

    // A whole number given as a real is accepted and kept as an integer: it reads back as "3", not
    // "3.0".
    exec(first.handle(), "SELECT dorvel_pkg_dorvel_set_empresa(3.0)");
    EXPECT_EQ(value(first.handle(), "SELECT dorvel_pkg_dorvel_get_empresa()"), "3");
    EXPECT_EQ(a.currentCompany(), 3);
    EXPECT_EQ(run(second.handle(), "SELECT dorvel_pkg_dorvel_get_empresa()").value, std::nullopt);
    EXPECT_FALSE(b.currentCompany());

    exec(second.handle(), "SELECT dorvel_pkg_dorvel_set_empresa(5)");
    // Both sessions belong to the same user, so this shows that the current company is tied to the
    // session and not to the account.
    EXPECT_EQ(value(first.handle(), "SELECT dorvel_pkg_dorvel_get_empresa()"), "3");
    EXPECT_EQ(value(second.handle(), "SELECT dorvel_pkg_dorvel_get_empresa()"), "5");
    // Any company may be current, also one the user may not see or that does not exist.
    exec(first.handle(), "SELECT dorvel_pkg_dorvel_set_empresa(99)");
    EXPECT_EQ(value(first.handle(), "SELECT dorvel_pkg_dorvel_get_empresa()"), "99");
    // NULL clears the current company. The check after the fraction below depends on this: it
    // expects the company still to be empty.
    exec(first.handle(), "SELECT dorvel_pkg_dorvel_set_empresa(NULL)");
    EXPECT_FALSE(a.currentCompany());

    // A fraction is refused, not rounded to 2 or 3, and the refused call must leave the session as
    // it was.
    const Outcome fraction = run(first.handle(), "SELECT dorvel_pkg_dorvel_set_empresa(2.5)");
    EXPECT_NE(fraction.error.find("ORA-06502"), std::string::npos) << fraction.error;
    EXPECT_FALSE(a.currentCompany());
}

TEST_F(Session, NlsParametersSetTheDateFormatOfTheSession) {
    AttachedDatabase first(folder.path()), second(folder.path());
    ServerSession a(first.handle(), "DEMO"), b(second.handle(), "DEMO");
    EXPECT_FALSE(a.nlsDateFormat());
    // The call takes no arguments; its effect is read from the session object, while the second
    // session keeps no date format.
    EXPECT_FALSE(run(first.handle(), "SELECT dorvel_set_nls_parameters()").failed());
    EXPECT_EQ(a.nlsDateFormat(), "DD/MM/YYYY");
    EXPECT_FALSE(b.nlsDateFormat());
}

TEST_F(Session, SessionTablesArePrivateAndNeverWrittenToTheFiles) {
    // Taken before any connection is opened, so everything the two sessions do lies between the
    // two snapshots.
    const std::string before = folderBytes(folder.path());
    {
        AttachedDatabase first(folder.path()), second(folder.path());
        ServerSession a(first.handle(), "DEMO"), b(second.handle(), "DEMO");
        exec(first.handle(),
             "INSERT INTO session.dorvel_session (NAME, C_VALUE, N_VALUE) VALUES "
             "('*BDE*USER NAME', 'DEMO', 1), ('*BDE*PASSWORD', 'Segredo-Handoff-991', 2), "
             "('*BDE*LANGUAGE', '2', 3)");
        exec(second.handle(),
             "INSERT INTO session.dorvel_session (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*LANGUAGE', '3', 1)");
        exec(second.handle(),
             "INSERT INTO session.inconsistencia_contabilizacao (CODIGO_EMPRESA, DESCRICAO_ERRO) "
             "VALUES (1, 'só desta sessão')");

        EXPECT_EQ(value(first.handle(),
                        "SELECT group_concat(C_VALUE, '|') FROM (SELECT C_VALUE FROM "
                        "session.dorvel_session WHERE NAME LIKE '*BDE*%' ORDER BY N_VALUE)"),
                  "DEMO|Segredo-Handoff-991|2");
        EXPECT_EQ(value(second.handle(), "SELECT group_concat(C_VALUE) FROM session.dorvel_session"), "3");
        // The row was inserted by the other session; the same table name leads to a separate table
        // on each connection.
        EXPECT_EQ(number(first.handle(), "SELECT count(*) FROM session.inconsistencia_contabilizacao"), 0);

        // The second session also holds a row whose name matches this pattern, so its count of 1
        // below shows that the delete stayed within the first session.
        exec(first.handle(), "DELETE FROM session.dorvel_session WHERE NAME LIKE '*BDE*%'");
        EXPECT_EQ(number(first.handle(), "SELECT count(*) FROM session.dorvel_session"), 0);
        EXPECT_EQ(number(second.handle(), "SELECT count(*) FROM session.dorvel_session"), 1);
        EXPECT_EQ(value(first.handle(), "SELECT file FROM pragma_database_list WHERE name = 'session'"), "")
            << "the session tables must live in memory";
    }
    // The block above has ended both sessions and closed both connections, so whatever they might
    // write on closing is part of this snapshot too.
    const std::string after = folderBytes(folder.path());
    EXPECT_EQ(after, before) << "a session table wrote to the database files";
    EXPECT_EQ(after.find("Segredo-Handoff-991"), std::string::npos);
    // A log file left behind, such as dorvel.db-wal, has the extension ".db-wal" and fails here.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        EXPECT_EQ(entry.path().extension(), ".db") << "unexpected file " << entry.path();
}

TEST_F(Session, KeepsTheSessionRowsTheConnectionAlreadyHad) {
    AttachedDatabase db(folder.path());
    {
        // This session ends with the block while the connection stays open; its tables therefore
        // have to outlast it.
        ServerSession first(db.handle(), "DEMO");
        exec(db.handle(), "INSERT INTO session.dorvel_session VALUES ('*BDE*LANGUAGE', '2', 1)");
    }
    // Starting a second session on the connection must neither fail because the tables exist nor
    // empty them.
    ServerSession again(db.handle(), "DEMO");
    EXPECT_EQ(value(db.handle(), "SELECT C_VALUE FROM session.dorvel_session"), "2");
}

TEST_F(Session, RoutinesThatChangeTheSessionCannotRunFromAViewInTheFiles) {
    AttachedDatabase db(folder.path());
    // The view is stored before the session has registered the routine. SQLite does not look up
    // the functions of a view when it is created, only when it is used.
    exec(db.handle(), "CREATE VIEW dorvel.troca_empresa AS SELECT dorvel_pkg_dorvel_set_empresa(4) AS x");
    ServerSession session(db.handle(), "DEMO");
    // The same routine works when a statement calls it directly, as the tests above do, so the
    // failure comes from calling it through a stored view.
    const Outcome outcome = run(db.handle(), "SELECT x FROM dorvel.troca_empresa");
    EXPECT_TRUE(outcome.failed());
    // An error alone would not prove that the routine was kept from running; the company must
    // still be unset.
    EXPECT_FALSE(session.currentCompany());
}

namespace {

void cancelledRoutine(SessionState&, sqlite3_context*, sqlite3_value**) { throw platform::db::QueryCancelled(); }
void refusingRoutine(SessionState&, sqlite3_context*, sqlite3_value**) {
    throw ServerError("ORA-20001: Cliente bloqueado");
}

// SQLite takes a plain function pointer and has no place for a second one, so the routine is a
// template argument and each instantiation is a separate callback. The session state travels as
// the function's user data. The calls go through callRoutine so that the test covers what it does
// with an exception.
template <Routine routine>
void asSqlFunction(sqlite3_context* context, int, sqlite3_value** argv) {
    callRoutine(routine, *static_cast<SessionState*>(sqlite3_user_data(context)), context, argv);
}

// The errors a routine raises reach the statement that called it: a cancel
// as a cancel, anything else as its text.
TEST(ServerRoutines, AStatementEndsAsItsRoutineEnded) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Declared before the statements and so destroyed after them: sqlite3_close refuses to close a
    // connection that still has unfinished statements.
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closing(db, sqlite3_close);
    SessionState state;
    state.db = db;
    // The 0 is the number of arguments. The last null pointer means that SQLite has no destructor
    // to call for the state, which belongs to this test.
    sqlite3_create_function_v2(db, "parada", 0, SQLITE_UTF8, &state, asSqlFunction<cancelledRoutine>, nullptr, nullptr,
                               nullptr);
    sqlite3_create_function_v2(db, "recusa", 0, SQLITE_UTF8, &state, asSqlFunction<refusingRoutine>, nullptr, nullptr,
                               nullptr);

    Statement cancelled(db, "SELECT parada()");
    EXPECT_THROW(cancelled.step(), platform::db::QueryCancelled);
    Statement refused(db, "SELECT recusa()");
    // The cancel handler comes first, so a cancel would be recognised even if it could also be
    // caught as a general database error.
    try {
        refused.step();
        ADD_FAILURE() << "the routine's error was lost";
    } catch (const platform::db::QueryCancelled&) {
        ADD_FAILURE() << "a refusal ended as a cancel";
    } catch (const platform::db::DatabaseError& e) {
        // The text is compared whole, so a prefix or suffix added on the way from the routine to
        // the caller would fail the test.
        EXPECT_STREQ(e.what(), "ORA-20001: Cliente bloqueado");
    }
}

// The server logic runs one prepared statement many times: a failed run
// leaves it ready for the next values.
TEST(ServerRoutines, AStatementThatFailedRunsAgainWithOtherValues) {
    SchemaFolder folder;
    AttachedDatabase db(folder.path());
    Statement insert(db.handle(),
                     "INSERT INTO dorvel_fis.empresa (codigo_empresa, razao_social) VALUES (?1, 'Empresa')");
    // The one prepared statement serves all three runs, so the last one depends on what the failed
    // one left behind.
    insert.bind(1, 1).run();
    try {
        insert.bind(1, 1).run();
        ADD_FAILURE() << "a second company 1 was stored";
    } catch (const platform::db::DatabaseError& e) {
        EXPECT_NE(std::string(e.what()).find("UNIQUE constraint failed"), std::string::npos) << e.what();
    }
    // Nothing is reset by hand after the failure; binding and running again must be enough.
    insert.bind(1, 2).run();
    // Companies 1 and 2 are stored once each, and the refused insert added nothing.
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM dorvel_fis.empresa"), 2);
}

// An empty text bound from a view that points nowhere is still a text, never NULL.
TEST(ServerRoutines, AnEmptyTextIsBoundAsText) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> closing(db, sqlite3_close);
    // Both views have length 0, but the first has a null data pointer. SQLite's sqlite3_bind_text
    // stores NULL for a null pointer, so passing it on unchanged would turn an empty text into
    // NULL.
    for (const std::string_view empty : {std::string_view(), std::string_view("")}) {
        // Both uses of ?1 are the same parameter, so one bind serves the NULL test and the type
        // test.
        Statement isNull(db, "SELECT ?1 IS NULL, typeof(?1)");
        isNull.bind(1, empty);
        ASSERT_TRUE(isNull.step());
        EXPECT_EQ(isNull.integer(0), 0);
        EXPECT_EQ(isNull.text(1), "text");
    }
}

}  // namespace
