// A site keeps its reports on a hot standby (RELATORIOS_REPORT_DB): after
// the module has taken over the host's connection, the R203 window reads
// there as the module's role for the host's person and company, while the
// handoff stays on the host's connection; a named server that is not there
// or not read-only is said in the module's language, naming the setting.
#include "server_fixture.h"

#include "dbhelpers/query_helpers.h"
#include "forms/data/db_grid.h"
#include "forms/dateedit/date_edit.h"
#include "forms/numedit/num_edit.h"
#include "forms/search/pesquisa_global5.h"
#include "host/data_module.h"
#include "host/session_handoff.h"
#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/i18n/language_dispatcher.h"
#include "platform/ui/application.h"
#include "platform/ui/testing/scripted_modal.h"
#include "reports/r203/r203_query.h"
#include "reports/r203/r203_run.h"
#include "reports/r203/r203_window.h"

#include <gtest/gtest.h>
#include <QDate>
#include <QLabel>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

using platform::db::Query;
using testsupport::firstValue;
using testsupport::PgServer;
using testsupport::RawConnection;
using testsupport::Rows;

namespace {

class ReportServer : public testsupport::DemoSuite<3000, 17> {
protected:
    // A skip in the base SetUp returns from that function alone, so it has to be asked about here
    // before PgServer::find() is dereferenced. The application object must exist before any widget
    // is made, and the wait lets the standby catch up with the demo data.
    void SetUp() override {
        DemoSuite::SetUp();
        if (IsSkipped()) return;
        platform::ui::Application::instance().ensureQApplication();
        PgServer::find()->awaitStandby();
    }

    // An empty reportServer stands for a site that has not named one.
    ModuleSettings settingsNaming(const std::string& reportServer) const {
        ModuleSettings settings;
        settings.rolePassword = demo_->rolePassword();
        settings.reportServer = reportServer;
        return settings;
    }
    std::string standby() const { return PgServer::find()->standbyAddress(demo_->server().name()); }

    // Gives the first column of the first row as text. It does not check for an empty result, so
    // the statement must return a row.
    static std::string text(const std::string& alias, const std::string& sql) {
        Query q(alias);
        q.setText(sql);
        q.open();
        return q.field(0).toString();
    }
    // Opens the query as it stands, for texts that need no filters; r203Year goes through
    // PreparaRelatorioR203 instead.
    static Rows rows(Query& query) {
        query.open();
        return testsupport::readAll(query);
    }
    // The year 2026 of company as the window's query prints it.
    static Rows r203Year(Query& query, int company) {
        R203Escolha escolha;
        escolha.codigoEmpresa = company;
        // With the manifest text "0" and no manifest number set, the period below decides what is
        // printed. An R203Aviso is not caught here, so a year with nothing to print ends the test.
        escolha.textoRomaneio = "0";
        escolha.dataInicial = platform::toDayCount(QDate(2026, 1, 1));
        escolha.dataFinal = platform::toDayCount(QDate(2026, 12, 31));
        R203Filtros filtros;
        PreparaRelatorioR203(query, escolha, filtros);
        return testsupport::readAll(query);
    }
    // Clients' server processes of the demo database on the primary, this
    // one's apart.
    std::string primaryBackends() const {
        // The admin connection is itself a client backend of this database, so the query leaves
        // out its own pid. The host's connection is still counted, which is why callers compare
        // two readings and not a fixed number.
        const RawConnection admin(demo_->server().adminUri());
        return firstValue(admin,
                          "select count(*) from pg_stat_activity where datname = current_database() "
                          "and backend_type = 'client backend' and pid <> pg_backend_pid()");
    }
};

TEST_F(ReportServer, TheWindowReadsOnTheStandbyForTheHostsPersonAndTheHandoffStaysOnTheHostsConnection) {
    auto host = demo_->connect("ERP_HOST", demo_->serverLogin(), 2);
    auto embedded = demo_->connect("EMB_R203", demo_->embeddedLogin(), 2);
    // Puts a handoff row into the host's own session before the module attaches, for
    // LeParametrosSessao to find below.
    Query handoff("ERP_HOST");
    handoff.setText("insert into dorvel.dorvel_session (name, c_value, n_value) values ('*BDE*LANGUAGE', '1', 1)");
    handoff.execute();

    // The extra parameter has libpq accept the server only if it is in standby, and shows that an
    // address carrying its own options still works.
    TDataModule_Library dm(nullptr, settingsNaming(standby() + "&target_session_attrs=standby"));
    // The module works on the host's handle, so host is declared before dm and outlives it.
    dm.Database1.attach(host->handle());
    EXPECT_EQ(LeParametrosSessao(), "LANGUAGE=1\r\n") << "the handoff is read on the host's connection";
    // Counted after the attach and before the window exists, so a connection the window opened to
    // the primary and kept would raise the second count.
    const std::string backendsBefore = primaryBackends();

    TF_RRelatorioCarregamentoRastreabilidade window;
    ASSERT_EQ(AliasRelatorios(), kAliasRelatorios);
    EXPECT_EQ(window.Q_Empresa.databaseName(), kAliasRelatorios);
    EXPECT_EQ(window.R203.Q_RelatorioCarregamento.databaseName(), kAliasRelatorios);
    const std::string recovery = "select case when pg_is_in_recovery() then 1 else 0 end r from dual";
    EXPECT_EQ(text(kAliasRelatorios, recovery), "1") << "the window's reads reach the primary";
    // The module's main alias must still answer from the primary, or the window's move would have
    // taken the handoff with it.
    EXPECT_EQ(text("Data_Base", recovery), "0");
    // The person and the company have to be carried over to the new session: it logs in as DEMO
    // and holds company 2, as the host's connection does.
    EXPECT_EQ(text(kAliasRelatorios, "select user from dual"), "DEMO");
    EXPECT_EQ(text(kAliasRelatorios, "select DORVEL.PKG_DORVEL.GET_EMPRESA from dual"), "2");

    Query embeddedCompanies("EMB_R203");
    embeddedCompanies.setLines(R203EmpresaQueryLines());
    const Rows companies = rows(window.Q_Empresa);
    EXPECT_FALSE(companies.empty());
    // The embedded engine runs the same lines for the same company, so it serves as the expected
    // result.
    EXPECT_EQ(companies, rows(embeddedCompanies));

    Query embeddedReport("EMB_R203");
    embeddedReport.setLines(R203QueryLines());
    const Rows expected = r203Year(embeddedReport, 2);
    EXPECT_GT(expected.size(), 20u) << "the comparison needs rows to compare";
    testsupport::expectSameRows(r203Year(window.R203.Q_RelatorioCarregamento, 2), expected, "standby, company 2");

    // The report made no table and no server process of the primary read it.
    EXPECT_EQ(text(kAliasRelatorios,
                   "select count(*) from pg_catalog.pg_class where relnamespace = "
                   "pg_my_temp_schema()"),
              "0");
    EXPECT_EQ(primaryBackends(), backendsBefore);
}

// The shared search dialog reads where the window reads for the window's
// look-up only; the manifest picked is looked up there too.
TEST_F(ReportServer, TheManifestSearchAndLookUpReadOnTheStandby) {
    // Two of company 2's closed manifests open again for the test.
    const std::string manifests =
        firstValue(RawConnection(demo_->server().adminUri()),
                   "select string_agg(sequencial_romaneio::text, ',') from (select sequencial_romaneio from "
                   "dorvel_ven.romaneio where codigo_empresa = 2 and situacao = 'F' order by 1 desc limit 2) m");
    // string_agg gives null when no row matches, and an empty list would make the "in ()" of the
    // update below invalid.
    ASSERT_FALSE(manifests.empty());
    // Writes on the primary, then waits for the standby to replay it, because the search reads
    // there and could otherwise still see the old state.
    const auto reopen = [&](const char* situacao) {
        demo_->server().exec("update dorvel_ven.romaneio set situacao = '" + std::string(situacao) +
                             "' where sequencial_romaneio in (" + manifests + ")");
        PgServer::find()->awaitStandby();
    };
    reopen("A");
    // The demo data is shared by the suite, so the manifests are closed again however the test
    // ends, a failed ASSERT included.
    const auto close = qScopeGuard([&] { reopen("F"); });
    auto host = demo_->connect("ERP_HOST", demo_->serverLogin(), 2);
    TDataModule_Library dm(nullptr, settingsNaming(standby()));
    dm.Database1.attach(host->handle());
    // The window reaches the search dialog through this global, so it must be set before the
    // click. The guard deletes it and clears the pointer, leaving nothing dangling for later
    // tests.
    F_PesquisaGlobal5 = new TF_PesquisaGlobal5(nullptr);
    const auto release = qScopeGuard([] {
        delete F_PesquisaGlobal5;
        F_PesquisaGlobal5 = nullptr;
    });
    TF_RRelatorioCarregamentoRastreabilidade window;
    platform::ui::showActive(window);
    // Without dates the search offers every open manifest of the company.
    window.edtDataInicial->clearDate();
    window.edtDataFinal->clearDate();

    platform::ui::ScriptedModal modal;
    std::string searchedOn;
    bool offered = false;
    // The script is set up before the click because the call does not come back until the dialog
    // closes. The alias is noted while the dialog is open, since it is expected to be back on
    // Data_Base afterwards.
    modal.then([&](QDialog& dialog) {
        searchedOn = F_PesquisaGlobal5->Query.databaseName();
        offered = F_PesquisaGlobal5->DBGrid1->model()->rowCount() > 0;
        QTest::mouseClick(dialog.findChild<QToolButton*>("B_OK"), Qt::LeftButton);
    });
    window.b_romaneioClick(nullptr);
    // Shows that the dialog really opened once; otherwise the values noted by the script would be
    // just their initial ones.
    EXPECT_EQ(modal.count(), 1);
    EXPECT_EQ(searchedOn, kAliasRelatorios);
    ASSERT_TRUE(offered) << "the search found no open manifest to pick";
    EXPECT_EQ(F_PesquisaGlobal5->Query.databaseName(), "Data_Base") << "the shared dialog stays on Data_Base";
    const QString chosen = window.edtRomaneio->text();
    EXPECT_NE(chosen, "0");
    // The label must begin with the picked number and a space, which shows that the look-up after
    // the search found that same manifest.
    EXPECT_TRUE(window.lblRomaneio->text().startsWith(chosen + " ")) << window.lblRomaneio->text().toStdString();
}

// One module object takes over two host connections in turn. A report session kept from the first
// round would still answer company 1 in the second, where 3 is expected.
TEST_F(ReportServer, TheReportSessionFollowsTheConnectionTheModuleWorksOn) {
    TDataModule_Library dm(nullptr, settingsNaming(standby()));
    for (const int company : {1, 3}) {
        auto host = demo_->connect("ERP_HOST", demo_->serverLogin(), company);
        // Lets go of the earlier connection before the next handle is attached; in the first round
        // there is none yet.
        dm.Database1.close();
        dm.Database1.attach(host->handle());
        EXPECT_EQ(text(kAliasRelatorios, "select DORVEL.PKG_DORVEL.GET_EMPRESA from dual"), std::to_string(company));
    }
}

// An empty setting must leave the window's queries on the module's own alias, with no second
// session involved.
TEST_F(ReportServer, WithoutTheSettingTheWindowReadsWhereEveryQueryDoes) {
    auto host = demo_->connect("ERP_HOST", demo_->serverLogin(), 1);
    TDataModule_Library dm(nullptr, settingsNaming(""));
    dm.Database1.attach(host->handle());
    TF_RRelatorioCarregamentoRastreabilidade window;
    EXPECT_EQ(AliasRelatorios(), "Data_Base");
    EXPECT_EQ(window.Q_Empresa.databaseName(), "Data_Base");
    EXPECT_EQ(window.R203.Q_RelatorioCarregamento.databaseName(), "Data_Base");
}

// The primary is not read-only; nothing answers on port 1; an embedded
// database has no servers: in each language the person reads what is wrong
// and which setting to correct, never the server's refusal of a write.
TEST_F(ReportServer, ANamedServerThatCannotServeReportsIsSaidInTheModulesLanguage) {
    // Keeps the standby's address up to its last "port=" and puts 1 in place of all that follows.
    const std::string unreachable = standby().substr(0, standby().rfind("port=")) + "port=1";
    // The text in said is the opening of the expected message, in the language the number selects:
    // 1 Portuguese, 2 Spanish, 3 English. The embedded host is paired with a working standby
    // address, so the kind of host is what causes that refusal.
    const struct {
        std::string reportServer;
        bool embeddedHost;
        int language;
        std::string said;
    } cases[] = {
        {demo_->server().address(), false, 1,
         "O servidor de leitura dos relatórios indicado em RELATORIOS_REPORT_DB não está acessível ou não é somente "
         "leitura"},
        {unreachable, false, 2,
         "El servidor de lectura de los informes indicado en RELATORIOS_REPORT_DB no está accesible"},
        {unreachable + "&target_session_attrs=standby", false, 3,
         "The reports' read server named in RELATORIOS_REPORT_DB cannot be reached or is not read-only"},
        {standby(), true, 1, "RELATORIOS_REPORT_DB indica um servidor de leitura para os relatórios, mas o banco"},
    };
    auto& languages = platform::i18n::LanguageDispatcher::main();
    // The dispatcher is shared by the whole process, so the language goes back to 1 for the tests
    // that follow, even if a case throws.
    const auto portuguese = qScopeGuard([&] { languages.setActiveLanguage(1); });
    for (const auto& c : cases) {
        auto host = c.embeddedHost ? demo_->connect("ERP_HOST", demo_->embeddedLogin(), 1)
                                   : demo_->connect("ERP_HOST", demo_->serverLogin(), 1);
        TDataModule_Library dm(nullptr, settingsNaming(c.reportServer));
        dm.Database1.attach(host->handle());
        // Chosen before the window is made, so that an error from its constructor is already
        // worded in that language.
        languages.setActiveLanguage(c.language);
        std::string error;
        try {
            // The refusal may come while the window is built or when its first query opens, so
            // both stand inside the try.
            TF_RRelatorioCarregamentoRastreabilidade window;
            rows(window.Q_Empresa);
        } catch (const platform::db::DatabaseError& e) {
            error = e.what();
        }
        // If nothing was thrown, error is still empty and cannot equal the expected opening, so a
        // silent success fails here too.
        EXPECT_EQ(error.substr(0, c.said.size()), c.said) << c.reportServer;
        EXPECT_EQ(error.find("read-only transaction"), std::string::npos) << error;
        // The refusal must stay with the report session: after it, the host's connection still
        // answers as the same person.
        EXPECT_EQ(text("Data_Base", "select user from dual"), "DEMO") << "the module's connection is not affected";
    }
}

}  // namespace
