// The demo loader on a shared PostgreSQL server touches only what it owns
// and fails whole: a refused or failed load leaves the database, the
// cluster's roles and an earlier role password file as they were; objects
// of others in the way make it refuse, naming them.
#include "pg_server.h"
#include "run_program.h"
#include "temp_dir.h"

#include "db/demo/server_loader.h"

#include <libpq-fe.h>

#include <QProcess>
#include <QString>

#include <sys/prctl.h>
#include <sys/wait.h>
#include <cerrno>
#include <csignal>

#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;
using testsupport::PgDatabase;
using testsupport::PgServer;
using testsupport::TempDir;

namespace {

std::string fileText(const fs::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Whether user may log in to database with password.
bool canLogIn(const PgServer& server, const std::string& database, const std::string& user,
              const std::string& password) {
    const std::string address = server.address(database);  // postgresql:///db?host=...&port=...
    const std::string uri =
        "postgresql://" + user + ":" + password + "@" + address.substr(std::string("postgresql://").size());
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(uri.c_str()), PQfinish);
    return PQstatus(conn.get()) == CONNECTION_OK;
}

// Whether password is the role's on db: its login (dorvel.funcao_banco) logs in with it.
bool rolePasswordIs(const PgDatabase& db, const std::string& password) {
    std::unique_ptr<PGconn, decltype(&PQfinish)> conn(PQconnectdb(db.adminUri().c_str()), PQfinish);
    std::unique_ptr<PGresult, decltype(&PQclear)> row(
        PQexec(conn.get(), "SELECT login FROM dorvel.funcao_banco WHERE funcao = 'DORVEL_USER'"), PQclear);
    if (PQntuples(row.get()) != 1) return false;
    return canLogIn(*PgServer::find(), db.name(), PQgetvalue(row.get(), 0, 0), password);
}

class ServerDemoLoad : public ::testing::Test {
protected:
    void SetUp() override {
        server_ = PgServer::find();
        if (!server_) GTEST_SKIP() << "needs the tests' PostgreSQL cluster; ctest starts it";
        // The demo's logins belong to the whole cluster: every test of the run gives them one password.
        options_.password = server_->runPassword();
        options_.lots = 40;
        options_.rolePassword = "FIRST0ROLE0PASSWORD0000000001";
    }
    bool holds(const PgDatabase& db, const std::string& query) const { return server_->rowCount(db.name(), query) > 0; }
    // Replaces the demo in db and says why it was refused ("" when it was not).
    std::string replacementRefusal(const PgDatabase& db) {
        auto options = options_;
        options.replaceExisting = true;
        options.rolePassword = "SECOND0ROLE0PASSWORD000000002";
        try {
            dorvel::server::loadDemoServer(db.adminUri(), options);
        } catch (const std::exception& e) {
            return e.what();
        }
        return {};
    }
    const PgServer* server_ = nullptr;
    dorvel::embedded::DemoOptions options_;
};

}  // namespace

TEST_F(ServerDemoLoad, ARefusedLoadKeepsTheRolePasswordFileOfTheLoadBefore) {
    PgDatabase db(*server_);
    TempDir folder;
    const fs::path secret = folder.path() / "role.secret", password = folder.path() / "password";
    std::ofstream(password) << server_->runPassword() << "\n";
    fs::permissions(password, fs::perms::owner_read | fs::perms::owner_write);
    const auto demoDb = [&](const std::string& uri) {
        return testsupport::runProgram(
            RELATORIOS_PROGRAM,
            {"demo-db", QString::fromStdString(uri), "--lots", "40", "--password-file",
             QString::fromStdString(password.string()), "--role-secret", QString::fromStdString(secret.string())});
    };
    const auto first = demoDb(db.adminUri());
    ASSERT_EQ(first.exitCode, 0) << first.err.toStdString();
    const std::string written = fileText(secret);
    ASSERT_FALSE(written.empty());
    const std::string rolePassword = written.substr(0, written.find('\n'));
    EXPECT_TRUE(rolePasswordIs(db, rolePassword)) << "the file holds the password the database was loaded with";

    // Loaded already (no --replace), and a wrong password of the server's superuser.
    std::string wrongUri = db.adminUri();
    wrongUri.replace(wrongUri.find(':', std::string("postgresql://").size()) + 1, 6, "S3cret");
    for (const std::string& uri : {db.adminUri(), wrongUri}) {
        const auto refused = demoDb(uri);
        EXPECT_EQ(refused.exitCode, 1) << refused.err.toStdString();
        EXPECT_EQ(fileText(secret), written) << "a refused load replaced the role password file";
        EXPECT_FALSE(refused.err.contains("S3cret")) << refused.err.toStdString();
    }
    EXPECT_FALSE(fs::exists(folder.path() / "role.secret.new"));
}

TEST_F(ServerDemoLoad, AReplacementThatFailsLeavesTheDatabaseAsItWas) {
    PgDatabase db(*server_);
    dorvel::server::loadDemoServer(db.adminUri(), options_);
    db.exec("UPDATE dorvel_fis.empresa SET razao_social = 'Antes da troca' WHERE codigo_empresa = 1");
    // The server fails part way, once the old schemas are dropped and the new tables stand.
    db.exec(R"(CREATE FUNCTION public.falha_no_meio() RETURNS event_trigger LANGUAGE plpgsql AS $$
BEGIN
    IF EXISTS (SELECT 1 FROM pg_event_trigger_ddl_commands() WHERE command_tag = 'CREATE INDEX') THEN
        RAISE EXCEPTION 'simulated failure while the indexes are made';
    END IF;
END $$;
CREATE EVENT TRIGGER falha_no_meio ON ddl_command_end EXECUTE FUNCTION public.falha_no_meio();)");
    const std::string refusal = replacementRefusal(db);
    db.exec("DROP EVENT TRIGGER falha_no_meio");
    EXPECT_NE(refusal.find("simulated failure"), std::string::npos) << refusal;
    EXPECT_TRUE(holds(db, "SELECT 1 FROM dorvel_fis.empresa WHERE razao_social = 'Antes da troca'"))
        << "the old schemas and their rows are gone";
    EXPECT_TRUE(rolePasswordIs(db, options_.rolePassword));
    EXPECT_EQ(replacementRefusal(db), "") << "with nothing in the way the replacement goes through";
}

TEST_F(ServerDemoLoad, ObjectsOfOthersInTheWayAreNamedAndKept) {
    PgDatabase db(*server_);
    dorvel::server::loadDemoServer(db.adminUri(), options_);
    struct Other {
        const char* make;
        const char* name;   // as the refusal names it
        const char* check;  // finds it afterwards
        const char* drop;
    };
    const Other others[] = {
        {"CREATE VIEW public.resumo AS SELECT codigo_empresa, razao_social FROM dorvel_fis.empresa", "view resumo",
         "SELECT 1 FROM pg_views WHERE viewname = 'resumo'", "DROP VIEW public.resumo"},
        {"CREATE MATERIALIZED VIEW public.contagem AS SELECT count(*) n FROM dorvel_ven.pedido",
         "materialized view contagem", "SELECT 1 FROM pg_matviews WHERE matviewname = 'contagem'",
         "DROP MATERIALIZED VIEW public.contagem"},
        {"CREATE TABLE public.anexo (empresa integer REFERENCES dorvel_fis.empresa (codigo_empresa))",
         "constraint anexo_empresa_fkey on table anexo",
         "SELECT 1 FROM pg_constraint WHERE conname = 'anexo_empresa_fkey'", "DROP TABLE public.anexo"},
        {"CREATE TABLE dorvel_ven.minha_tabela (x integer)", "table dorvel_ven.minha_tabela",
         "SELECT 1 FROM pg_tables WHERE tablename = 'minha_tabela'", "DROP TABLE dorvel_ven.minha_tabela"},
        {"CREATE INDEX meu_indice ON dorvel_ven.pedido (data_faturamento, codigo_empresa)",
         "index dorvel_ven.meu_indice", "SELECT 1 FROM pg_indexes WHERE indexname = 'meu_indice'",
         "DROP INDEX dorvel_ven.meu_indice"},
        {"CREATE FUNCTION public.registra() RETURNS trigger LANGUAGE plpgsql AS $$BEGIN RETURN NEW; END$$; "
         "CREATE TRIGGER registra_pedido BEFORE INSERT ON dorvel_ven.pedido FOR EACH ROW EXECUTE FUNCTION "
         "public.registra()",
         "trigger registra_pedido on dorvel_ven.pedido", "SELECT 1 FROM pg_trigger WHERE tgname = 'registra_pedido'",
         "DROP TRIGGER registra_pedido ON dorvel_ven.pedido; DROP FUNCTION public.registra()"},
        {"ALTER TABLE dorvel_ven.pedido ADD CONSTRAINT numero_positivo CHECK (numero_pedido > 0)",
         "constraint numero_positivo on dorvel_ven.pedido",
         "SELECT 1 FROM pg_constraint WHERE conname = 'numero_positivo'",
         "ALTER TABLE dorvel_ven.pedido DROP CONSTRAINT numero_positivo"},
        {"CREATE POLICY so_empresa_1 ON dorvel_ven.pedido USING (codigo_empresa = 1)",
         "policy so_empresa_1 on dorvel_ven.pedido", "SELECT 1 FROM pg_policy WHERE polname = 'so_empresa_1'",
         "DROP POLICY so_empresa_1 ON dorvel_ven.pedido"},
        {"CREATE ROLE auditor_carga NOLOGIN; GRANT SELECT ON dorvel_ven.pedido TO auditor_carga",
         "grant SELECT on dorvel_ven.pedido to auditor_carga",
         "SELECT 1 FROM information_schema.role_table_grants WHERE grantee = 'auditor_carga'",
         "REVOKE SELECT ON dorvel_ven.pedido FROM auditor_carga; DROP ROLE auditor_carga"},
        {"CREATE ROLE leitor_carga NOLOGIN; GRANT USAGE ON SCHEMA dorvel_ven TO leitor_carga",
         "grant USAGE on schema dorvel_ven to leitor_carga",
         "SELECT 1 FROM pg_namespace WHERE nspname = 'dorvel_ven' AND nspacl::text LIKE '%leitor_carga%'",
         "REVOKE USAGE ON SCHEMA dorvel_ven FROM leitor_carga; DROP ROLE leitor_carga"},
    };
    for (const Other& other : others) {
        db.exec(other.make);
        const std::string refusal = replacementRefusal(db);
        EXPECT_NE(refusal.find(other.name), std::string::npos) << other.name << " is not named in: " << refusal;
        EXPECT_NE(refusal.find("nothing was changed"), std::string::npos) << refusal;
        EXPECT_TRUE(holds(db, other.check)) << other.name << " is gone";
        EXPECT_TRUE(rolePasswordIs(db, options_.rolePassword)) << "the ERP's schemas changed";
        db.exec(other.drop);
    }
}

TEST_F(ServerDemoLoad, ClusterRolesAreNeverAltered) {
    // A role an earlier load made keeps its password when another load asks for another.
    PgDatabase first(*server_);
    dorvel::server::loadDemoServer(first.adminUri(), options_);
    PgDatabase second(*server_);
    auto other = options_;
    other.password = "outra-senha";
    const auto load = dorvel::server::loadDemoServer(second.adminUri(), other);
    EXPECT_TRUE(load.madeRoles.empty());
    EXPECT_TRUE(canLogIn(*server_, first.name(), "demo", server_->runPassword()));
    EXPECT_FALSE(canLogIn(*server_, first.name(), "demo", "outra-senha"));

    // A role of that name that no load made: the load is refused, nothing is made.
    struct Unmarked {
        const PgServer& server;
        explicit Unmarked(const PgServer& s) : server(s) { server.exec("postgres", "COMMENT ON ROLE gerente IS NULL"); }
        ~Unmarked() {
            server.exec("postgres",
                        "COMMENT ON ROLE gerente IS 'Login of the ERP demo database, made by relatorios "
                        "demo-db'");
        }
    };
    PgDatabase third(*server_);
    std::string refusal;
    {
        Unmarked unmarked(*server_);
        try {
            dorvel::server::loadDemoServer(third.adminUri(), options_);
        } catch (const std::exception& e) {
            refusal = e.what();
        }
    }
    EXPECT_NE(refusal.find("role gerente that relatorios demo-db did not make"), std::string::npos) << refusal;
    EXPECT_FALSE(holds(third, "SELECT 1 FROM pg_namespace WHERE nspname = 'dorvel'"));
    EXPECT_TRUE(canLogIn(*server_, first.name(), "gerente", server_->runPassword()));
}

// Once the load has committed it is done: a later ANALYZE that fails is a
// warning, the new role password is in its file and the program succeeds.
TEST_F(ServerDemoLoad, AFailureAfterTheCommitLeavesTheLoadAndItsSecretInPlace) {
    PgDatabase db(*server_);
    // Somebody's table whose index calls a function that fails only under ANALYZE.
    db.exec(R"(CREATE FUNCTION public.falha_na_analise(integer) RETURNS integer IMMUTABLE LANGUAGE plpgsql AS $$
BEGIN
    IF current_query() ILIKE 'ANALYZE%' THEN RAISE EXCEPTION 'simulated failure of ANALYZE'; END IF;
    RETURN $1;
END $$;
CREATE TABLE public.de_outro (x integer);
INSERT INTO public.de_outro VALUES (1), (2);
CREATE INDEX de_outro_x ON public.de_outro (public.falha_na_analise(x));)");
    TempDir folder;
    const fs::path secret = folder.path() / "role.secret", password = folder.path() / "password";
    std::ofstream(password) << server_->runPassword() << "\n";
    fs::permissions(password, fs::perms::owner_read | fs::perms::owner_write);
    const auto run =
        testsupport::runProgram(RELATORIOS_PROGRAM, {"demo-db", QString::fromStdString(db.adminUri()), "--lots", "40",
                                                     "--password-file", QString::fromStdString(password.string()),
                                                     "--role-secret", QString::fromStdString(secret.string())});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains("warning") && run.err.contains("ANALYZE")) << run.err.toStdString();
    const std::string written = fileText(secret);
    ASSERT_FALSE(written.empty()) << "the committed load's role password was lost";
    EXPECT_TRUE(rolePasswordIs(db, written.substr(0, written.find('\n'))));
    EXPECT_FALSE(fs::exists(folder.path() / "role.secret.new"));
}

// A password file others may read is refused before anything is done, as
// the role password file is.
TEST_F(ServerDemoLoad, APasswordFileOthersMayReadIsRefused) {
    PgDatabase db(*server_);
    TempDir folder;
    const fs::path password = folder.path() / "password";
    std::ofstream(password) << server_->runPassword() << "\n";
    fs::permissions(password,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
    const auto run = testsupport::runProgram(
        RELATORIOS_PROGRAM, {"demo-db", QString::fromStdString(db.adminUri()), "--lots", "40", "--password-file",
                             QString::fromStdString(password.string()), "--role-secret",
                             QString::fromStdString((folder.path() / "role.secret").string())});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_TRUE(run.err.contains("chmod 600")) << run.err.toStdString();
    EXPECT_FALSE(holds(db, "SELECT 1 FROM pg_namespace WHERE nspname = 'dorvel'")) << "the load went on";
}

// A load killed while it builds the data it copies leaves nothing in the
// temporary folder: the watcher it started removes its folder once it is gone.
TEST_F(ServerDemoLoad, AKilledLoadLeavesNothingInTheTemporaryFolder) {
    PgDatabase db(*server_);
    TempDir temporary, folder;
    const fs::path password = folder.path() / "password";
    std::ofstream(password) << server_->runPassword() << "\n";
    fs::permissions(password, fs::perms::owner_read | fs::perms::owner_write);
    // The watcher, orphaned by the kill, becomes this process's child, so
    // the test can wait for it to end instead of waiting for a time.
    ASSERT_EQ(::prctl(PR_SET_CHILD_SUBREAPER, 1), 0);
    QProcess load;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), QString::fromStdString(temporary.path().string()));
    load.setProcessEnvironment(environment);
    load.start(QStringLiteral(RELATORIOS_PROGRAM),
               {"demo-db", QString::fromStdString(db.adminUri()), "--lots", "2000", "--password-file",
                QString::fromStdString(password.string()), "--role-secret",
                QString::fromStdString((folder.path() / "role.secret").string())});
    ASSERT_TRUE(load.waitForStarted(-1));
    // The first progress line comes once the build has begun in its folder.
    load.setReadChannel(QProcess::StandardError);
    ASSERT_TRUE(load.waitForReadyRead(-1)) << load.readAllStandardOutput().toStdString();
    EXPECT_FALSE(fs::is_empty(temporary.path())) << "the build is not in the temporary folder";
    ::kill(pid_t(load.processId()), SIGKILL);
    ASSERT_TRUE(load.waitForFinished(-1));
    while (::waitpid(-1, nullptr, 0) > 0 || errno == EINTR) {}
    EXPECT_TRUE(fs::is_empty(temporary.path()))
        << "the killed load left " << fs::directory_iterator(temporary.path())->path();
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
}
