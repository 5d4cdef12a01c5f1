// The server engine's session on the tests' PostgreSQL cluster: how
// SERVER NAME picks the engine, bound values of every kind, rows streamed
// from a plain statement, statements between their reads, and the server's
// error codes.
#include "pg_server.h"
#include "test_database.h"

#include "platform/db/errors.h"
#include "platform/db/postgres/pg_driver.h"
#include "platform/db/session.h"
#include "platform/db/session_factory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>

using namespace platform::db;
using testsupport::PgDatabase;
using testsupport::PgServer;

namespace {

DatabaseError errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const DatabaseError& e) {
        return e;
    }
    return DatabaseError("no error", "none");
}

std::vector<std::vector<Value>> rowsOf(Session& session, const std::string& sql,
                                       const std::vector<Value>& values = {}) {
    std::vector<std::vector<Value>> rows;
    auto cursor = session.open(sql, values);
    while (cursor->step()) {
        std::vector<Value>& row = rows.emplace_back();
        for (int c = 0; c < cursor->columnCount(); ++c) row.push_back(cursor->value(c));
    }
    return rows;
}

class PgSessionTest : public ::testing::Test {
protected:
    static std::int64_t backendOf(Session& session) {
        return rowsOf(session, "SELECT pg_backend_pid()").at(0).at(0).toInt();
    }
    // What the server says the session's backend (by its pid) is doing:
    // "idle" when no statement runs and no transaction is open.
    std::string stateOf(std::int64_t pid) const {
        auto watcher = driver_.open(login(password_));
        return rowsOf(*watcher, "SELECT state FROM pg_stat_activity WHERE pid = ?1", {Value(pid)})
            .at(0)
            .at(0)
            .toString();
    }

    void SetUp() override {
        server_ = PgServer::find();
        if (!server_) GTEST_SKIP() << "needs the tests' PostgreSQL cluster; ctest starts it";
        database_ = std::make_unique<PgDatabase>(*server_);
        user_ = database_->name() + "_u";
        password_ = database_->addLogin(user_);
        database_->exec(
            "CREATE TABLE public.valores (i bigint, n numeric(12,3), f float8, s varchar(60), d date, "
            "ts timestamp, b bytea); GRANT ALL ON public.valores TO " +
            user_ + "; GRANT CREATE ON SCHEMA public TO " + user_);
    }

    ParameterList login(const std::string& password) const {
        ParameterList params;
        params.set("SERVER NAME", database_->address());
        params.set("USER NAME", user_);
        params.set("PASSWORD", password);
        return params;
    }
    std::shared_ptr<Session> openSession() const { return driver_.open(login(password_)); }

    const PgServer* server_ = nullptr;
    std::unique_ptr<PgDatabase> database_;
    std::string user_, password_;
    postgres::PgDriver driver_{postgres::PgDriver::Config{}};
};

TEST_F(PgSessionTest, ServerNameFormPicksTheEngineAndRefusesAnythingElse) {
    testsupport::TestDatabase embedded;
    const std::string socketDir = database_->address().substr(database_->address().find("host=") + 5);
    const std::string conninfo =
        "host=" + socketDir.substr(0, socketDir.find('&')) + " port=5432 dbname=" + database_->name();
    const std::filesystem::path missing = embedded.folder() / "new-folder";
    struct Case {
        std::string server;
        std::string expected;  // part of the error; empty: the session opens
        std::string code;      // the error's code
    };
    const std::string refused = "não é uma pasta de banco de dados embutido nem um endereço de servidor PostgreSQL";
    const Case cases[] = {
        {embedded.folder().string(), "", ""},
        // Chosen by the server engine: a session opens on this bare
        // database, which no embedded folder could be.
        {database_->address(), "", ""},
        {conninfo, "", ""},
        {"PROD", refused, ""},
        {missing.string(), refused, ""},
    };
    for (const Case& c : cases) {
        ParameterList params = c.server == embedded.folder().string() ? embedded.loginParameters() : login(password_);
        params.set("SERVER NAME", c.server);
        if (c.expected.empty()) {
            EXPECT_NE(platform::db::openSession(params), nullptr) << c.server;
            continue;
        }
        const DatabaseError e = errorOf([&] { platform::db::openSession(params); });
        EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << c.server << ": " << e.what();
        EXPECT_EQ(e.code(), c.code) << c.server;
    }
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a refused name is never created";
}

// A site names its connections (the address's application_name, else
// PGAPPNAME) and sees them so in pg_stat_activity and its logs.
TEST_F(PgSessionTest, TheApplicationNameOfTheAddressOrTheEnvironmentIsKept) {
    struct Case {
        std::string address;
        const char* environment;  // PGAPPNAME, or none
        std::string expected;
    };
    const Case cases[] = {
        {database_->address(), nullptr, "relatorios"},
        {database_->address() + "&application_name=expedicao", nullptr, "expedicao"},
        {database_->address(), "balanca", "balanca"},
        {database_->address() + "&application_name=expedicao", "balanca", "expedicao"},
    };
    for (const Case& c : cases) {
        if (c.environment) setenv("PGAPPNAME", c.environment, 1);
        ParameterList params = login(password_);
        params.set("SERVER NAME", c.address);
        const auto session = driver_.open(params);
        unsetenv("PGAPPNAME");
        EXPECT_EQ(rowsOf(*session, "SELECT current_setting('application_name')").at(0).at(0), Value(c.expected))
            << c.address << " PGAPPNAME=" << (c.environment ? c.environment : "");
    }
}

// A site names its hot standby in the address (target_session_attrs):
// reports read there, and a standby that is not there or not read-only is
// said so in the module's language, never as the server's read-only error.
TEST_F(PgSessionTest, AnAddressThatAsksForAStandbyReachesOneOrSaysSo) {
    server_->awaitStandby();
    const std::string standby = server_->standbyAddress(database_->name());
    ParameterList params = login(password_);
    params.set("SERVER NAME", standby + "&target_session_attrs=standby");
    EXPECT_EQ(rowsOf(*driver_.open(params), "SELECT CASE WHEN pg_is_in_recovery() THEN 1 ELSE 0 END").at(0).at(0),
              Value(std::int64_t(1)));
    const std::string unreachable = standby.substr(0, standby.rfind("port=")) + "port=1";
    for (const std::string& address :
         {database_->address() + "&target_session_attrs=standby", unreachable + "&target_session_attrs=read-only"}) {
        params.set("SERVER NAME", address);
        const DatabaseError e = errorOf([&] { driver_.open(params); });
        EXPECT_NE(std::string(e.what()).find("O servidor de leitura dos relatórios"), std::string::npos)
            << address << ": " << e.what();
    }
}

TEST_F(PgSessionTest, BoundValuesComeBackWithTheirKinds) {
    auto session = openSession();
    const std::string hostile = "O'Brien'); DROP TABLE public.valores; --";
    const Blob bytes{0, 1, 2, 0xff, '\'', 0};
    session->execute("INSERT INTO public.valores VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                     {Value(std::int64_t(9000000000)), Value(2.5), Value(0.1), Value(hostile), Value(DateTime{46082}),
                      Value(DateTime{46082.75}), Value(bytes)});
    session->execute("INSERT INTO public.valores (i, n) VALUES (?1, ?2)", {Value(), Value(std::int64_t(7))});
    const auto rows = rowsOf(*session, "SELECT i, n, f, s, d, ts, b FROM public.valores ORDER BY i");
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<Value> expected{
        Value(std::int64_t(9000000000)), Value(2.5),  Value(0.1), Value(hostile), Value(DateTime{46082}),
        Value(DateTime{46082.75}),       Value(bytes)};
    EXPECT_EQ(rows[0], expected);
    // A whole numeric reads as an integer, as the server's NUMBER does; nulls stay null.
    EXPECT_EQ(rows[1],
              (std::vector<Value>{Value(), Value(std::int64_t(7)), Value(), Value(), Value(), Value(), Value()}));
}

TEST_F(PgSessionTest, AMillionRowsStreamFromAPlainStatementThatOtherStatementsCanInterleave) {
    auto session = openSession();
    const std::int64_t pid = backendOf(*session);
    // Rows of every kind: those after the statements in between are kept
    // (most of them in a temporary file) and must read back as they came.
    auto cursor = session->open(
        "SELECT g, g::text t, CASE WHEN g % 2 = 0 THEN NULL ELSE g / 4.0::float8 END f, "
        "DATE '2026-01-01' + (g % 365) d FROM generate_series(1, 1000000) g",
        {});
    long long sum = 0, count = 0, wrong = 0;
    while (cursor->step()) {
        const std::int64_t g = cursor->value(0).toInt();
        sum += g;
        const std::vector<Value> row{cursor->value(0), cursor->value(1), cursor->value(2), cursor->value(3)};
        const std::vector<Value> expected{Value(g), Value(std::to_string(g)), g % 2 == 0 ? Value() : Value(g / 4.0),
                                          Value(DateTime{46023.0 + double(g % 365)})};
        if (row != expected && ++wrong <= 3) ADD_FAILURE() << "row " << count + 1 << " reads back otherwise";
        if (++count == 1500) {
            // The session runs other statements in between, even failing ones,
            // and reading goes on where it was.
            const DatabaseError failed = errorOf([&] { session->execute("SELECT 1/0", {}); });
            EXPECT_EQ(failed.code(), "22012") << failed.what();
            session->execute("INSERT INTO public.valores (i) VALUES (?1)", {Value(std::int64_t(count))});
            EXPECT_EQ(cursor->value(0), Value(std::int64_t(1500))) << "the current row stays readable";
        }
    }
    EXPECT_EQ(count, 1000000);
    EXPECT_EQ(sum, 500000500000LL);
    EXPECT_EQ(wrong, 0);
    cursor.reset();
    // The rows' transaction ended with the cursor and kept the insert.
    EXPECT_EQ(stateOf(pid), "idle");
    auto other = driver_.open(login(password_));
    EXPECT_EQ(rowsOf(*other, "SELECT i FROM public.valores").at(0).at(0), Value(std::int64_t(1500)));
}

TEST_F(PgSessionTest, TheServerRunsTheStatementItselfWhileItsRowsStream) {
    auto session = openSession();
    const std::int64_t pid = backendOf(*session);
    const std::string millionRows = "SELECT g FROM generate_series(1, 1000000) g";
    auto cursor = session->open(millionRows, {});
    ASSERT_TRUE(cursor->step());
    auto watcher = driver_.open(login(password_));
    const auto seen = rowsOf(*watcher, "SELECT query FROM pg_stat_activity WHERE pid = ?1", {Value(pid)});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0][0], Value(millionRows)) << "no cursor's FETCH: a plain statement may run in parallel";
    // Closed early, the statement stops and its transaction ends.
    cursor.reset();
    EXPECT_EQ(stateOf(pid), "idle");
    EXPECT_EQ(rowsOf(*session, "SELECT 7").at(0).at(0), Value(std::int64_t(7)));
}

TEST_F(PgSessionTest, ACancelCheckStopsTheServerWhileItComputesAndTheSessionGoesOn) {
    auto session = openSession();
    const std::int64_t pid = backendOf(*session);
    int asked = 0;
    session->setCancelCheck([&] { return ++asked == 3; });
    // Five minutes of work on the server, were it not stopped.
    EXPECT_THROW(session->open("SELECT count(*) FROM generate_series(1, 10) g, pg_sleep(300) s", {}), QueryCancelled);
    EXPECT_EQ(asked, 3) << "the cancel is sent once, at the first true";

    // The statement's transaction was rolled back; the session reads on,
    // and a check that says false is asked every thousand rows without
    // stopping any.
    int askedWhileReading = 0;
    session->setCancelCheck([&] { return ++askedWhileReading < 0; });
    const auto rows = rowsOf(*session, "SELECT g FROM generate_series(1, 2500) g");
    ASSERT_EQ(rows.size(), 2500u);
    EXPECT_EQ(rows.back().at(0), Value(std::int64_t(2500)));
    EXPECT_GE(askedWhileReading, 2) << "after the first and the second thousand rows";
    // A failure of the server is still the server's, not a cancel.
    const DatabaseError failed = errorOf([&] { rowsOf(*session, "SELECT 1/g FROM generate_series(0, 1) g"); });
    EXPECT_EQ(failed.code(), "22012") << failed.what();
    // A check that says true while rows are read stops them there.
    long read = 0;
    session->setCancelCheck([&] { return read >= 1000; });
    EXPECT_THROW(
        {
            auto cursor = session->open("SELECT g FROM generate_series(1, 1000000) g", {});
            while (cursor->step()) ++read;
        },
        QueryCancelled);
    EXPECT_EQ(read, 1000);
    session->setCancelCheck({});
    EXPECT_EQ(stateOf(pid), "idle");
    EXPECT_EQ(rowsOf(*session, "SELECT count(*) FROM generate_series(1, 3)").at(0).at(0), Value(std::int64_t(3)));
}

TEST_F(PgSessionTest, ServerErrorsCarryTheServersCode) {
    auto session = openSession();
    session->execute("CREATE TABLE public.unico (k int PRIMARY KEY)", {});
    session->execute("INSERT INTO public.unico VALUES (1)", {});
    const struct {
        const char* sql;
        const char* code;
    } cases[] = {
        {"SELECT * FROM nao_existe", "42P01"},
        {"SELEC 1", "42601"},
        {"SELECT 1/0", "22012"},
        {"INSERT INTO public.unico VALUES (1)", "23505"},
        {"SELECT to_date('31/02/2026', 'dd/mm/yyyy')", "22008"},
    };
    for (const auto& c : cases) {
        const DatabaseError e = errorOf([&] { session->execute(c.sql, {}); });
        EXPECT_EQ(e.code(), c.code) << c.sql << ": " << e.what();
    }
    const DatabaseError refused = errorOf([&] { driver_.open(login(password_ + "x")); });
    EXPECT_NE(std::string(refused.what()).find("ORA-01017"), std::string::npos) << refused.what();
    EXPECT_EQ(refused.code(), "28P01");
}

TEST_F(PgSessionTest, UnquotedColumnNamesReadInUpperCaseQuotedOnesAsWritten) {
    auto session = openSession();
    auto cursor = session->open("select 1 as codigo, 2 \"Nome\", 3 AS Valor", {});
    ASSERT_EQ(cursor->columnCount(), 3);
    EXPECT_EQ(cursor->columnName(0), "CODIGO");
    EXPECT_EQ(cursor->columnName(1), "Nome");
    EXPECT_EQ(cursor->columnName(2), "VALOR");
}

TEST_F(PgSessionTest, EmptyTextIsNullAsOnTheOracleServer) {
    auto session = openSession();
    const auto rows = rowsOf(*session, "select coalesce(?1, 'nulo') a, coalesce('', 'nulo') b, coalesce(?2, 'nulo') c",
                             {Value(""), Value(" ")});
    EXPECT_EQ(rows.at(0), (std::vector<Value>{Value("nulo"), Value("nulo"), Value(" ")}));
}

TEST_F(PgSessionTest, ABlockRunsEachStatementWithItsParametersAndAsOne) {
    auto session = openSession();
    session->execute(
        "BEGIN insert into public.valores (s) values (?2); insert into public.valores (i) values (?1); END;",
        {Value(std::int64_t(4)), Value("quatro")});
    EXPECT_EQ(rowsOf(*session, "select count(*) from public.valores where i = 4 or s = 'quatro'").at(0).at(0),
              Value(std::int64_t(2)));
    const DatabaseError e = errorOf([&] {
        session->execute(
            "BEGIN insert into public.valores (i) values (?1); insert into public.valores (i) values ('x'); END;",
            {Value(std::int64_t(5))});
    });
    EXPECT_EQ(e.code(), "22P02") << e.what();
    EXPECT_EQ(rowsOf(*session, "select count(*) from public.valores where i = 5").at(0).at(0), Value(std::int64_t(0)));
}

}  // namespace

namespace {

// A statement read through a cursor runs with room for its sorts, without
// JIT compilation and with helper processes priced for reading every row;
// the settings end with its transaction, so a statement run apart has the
// session's own.
TEST_F(PgSessionTest, ACursorsStatementHasItsOwnSettingsThatEndWithIt) {
    auto session = openSession();
    const std::vector<std::pair<std::string, std::string>> own = {
        {"work_mem", "64MB"},
        {"jit", "off"},
        {"parallel_setup_cost", "100"},
        {"parallel_tuple_cost", "0.01"},
        {"min_parallel_table_scan_size", "0"},
        {"min_parallel_index_scan_size", "0"},
    };
    std::string settings = "select ";
    for (std::size_t i = 0; i < own.size(); ++i)
        settings += (i ? ", current_setting('" : "current_setting('") + own[i].first + "') s" + std::to_string(i);
    const auto inCursor = rowsOf(*session, settings).at(0);
    session->execute("create table public.ajustes as " + settings, {});
    const auto apart = rowsOf(*session, "select * from public.ajustes").at(0);
    for (std::size_t i = 0; i < own.size(); ++i) {
        EXPECT_EQ(inCursor.at(i).toString(), own[i].second) << own[i].first;
        EXPECT_NE(apart.at(i).toString(), own[i].second) << own[i].first << " outlived the cursor's transaction";
    }
}

// A join of two tables below the server's default size for parallel scans
// (8 MB), read to the end, gets a plan with helper processes (with the
// server's defaults it would be planned serially).
TEST_F(PgSessionTest, ACursorsStatementMayRunInParallelWhateverTheTablesSize) {
    auto session = openSession();
    session->execute("create table public.lotes as select g id, mod(g, 97) produto from generate_series(1, 60000) g",
                     {});
    session->execute("create table public.itens as select g id, mod(g, 89) pedido from generate_series(1, 60000) g",
                     {});
    session->execute("analyze public.lotes", {});
    session->execute("analyze public.itens", {});
    const std::string join =
        "select l.produto, i.pedido, count(*) from public.lotes l join public.itens i on i.id = l.id "
        "group by l.produto, i.pedido";
    const auto planOf = [](const std::vector<std::vector<Value>>& lines) {
        std::string plan;
        for (const auto& line : lines) plan += line.at(0).toString() + "\n";
        return plan;
    };
    const std::string streamed = planOf(rowsOf(*session, "explain " + join));
    EXPECT_NE(streamed.find("Gather"), std::string::npos) << streamed;
}

}  // namespace
