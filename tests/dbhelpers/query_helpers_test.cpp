/*
 * Runs the query helpers against a test database. The lookups take no connection argument: they
 * work through the alias Data_Base, which the fixture sets up, and some depend on the current
 * company, which it sets to 1 before each test. Some expectations differ between the embedded
 * engine and the server.
 */
#include "test_database.h"

#include "dbhelpers/clausulas.h"
#include "dbhelpers/query_helpers.h"
#include "platform/core/clock.h"
#include "platform/core/day_count.h"
#include "platform/db/errors.h"
#include "platform/db/query.h"
#include "platform/db/sqlite/sqlite_session.h"

#include <gtest/gtest.h>
#include <QBuffer>

using namespace platform::db;
using testsupport::HostConnection;
using testsupport::TestDatabase;

class QueryHelpers : public ::testing::Test {
protected:
    void SetUp() override {
        host = std::make_unique<HostConnection>(db, "Data_Base");
        setCompany(1);
    }
    // The company is set by a statement, so SetUp must connect host before it calls this.
    void setCompany(int company) {
        Query q;
        q.setText("BEGIN DORVEL.PKG_DORVEL.SET_EMPRESA(:empresa); END;");
        q.bind("empresa", double(company));
        q.execute();
    }
    TestDatabase db;
    // Held by pointer so that a test can drop the connection early. Declared after db, so it is
    // destroyed before the database it was built from.
    std::unique_ptr<HostConnection> host;
};

// Codes of zero or less stand for all companies, and an unknown code gives an empty name. Accented
// letters keep their lower case, unlike with the dialect's SQL upper().
TEST_F(QueryHelpers, GetNomeEmpresaUpperCasesOnlyAsciiLetters) {
    EXPECT_EQ(GetNomeEmpresa(0), "<Todas>");
    EXPECT_EQ(GetNomeEmpresa(-5), "<Todas>");
    EXPECT_EQ(GetNomeEmpresa(2), "LATICíNIOS UNIãO S.A.");
    EXPECT_EQ(GetNomeEmpresa(99), "");
}

TEST_F(QueryHelpers, GetNomeEmpresaWithNoConnectionIssuesNoStatement) {
    host.reset();  // no alias "Data_Base" any more: a statement would fail
    EXPECT_EQ(GetNomeEmpresa(0), "<Todas>");
    EXPECT_THROW(GetNomeEmpresa(1), DatabaseError);
}

TEST_F(QueryHelpers, CurrentCompanyUserAndServerClock) {
    EXPECT_EQ(GetEmpresaAtual(), 1);
    setCompany(2);
    EXPECT_EQ(GetEmpresaAtual(), 2);
    EXPECT_EQ(GetUsuarioBanco(), "TESTE");

    if (db.engine() == testsupport::Engine::Server) {
        // The server's own clock, to the second.
        const double now = platform::toDayCount(QDateTime::currentDateTime());
        EXPECT_NEAR(GetDataServidor(), now, 5.0 / 86400);
        return;
    }
    // The embedded engine's clock is the desk's, moved by the offset.
    const QDateTime fixed(QDate(2026, 12, 15), QTime(10, 30, 0));
    // The lambda holds fixed by reference, so the clock must be reset before this test returns.
    // With an offset of 10800 seconds, 10:30 on the desk reads as 13:30 on the server.
    platform::setLocalClock([&] { return fixed; });
    sqlite::setServerClockOffset(3 * 3600);
    EXPECT_DOUBLE_EQ(GetDataServidor(), platform::toDayCount(fixed.addSecs(3 * 3600)));
    sqlite::setServerClockOffset(0);
    platform::setLocalClock({});
}

// The arguments are table, result expression, key column, extra condition and key value. No
// matching row gives a null value, not an exception. Row 1234 exists with situacao A, so the extra
// condition for F finds nothing.
TEST_F(QueryHelpers, GetValorTabelaLooksUpOneValue) {
    db.sql(
        "INSERT INTO dorvel_ven.romaneio (sequencial_romaneio, codigo_empresa, data, situacao) "
        "VALUES (1234, 1, '2026-03-05', 'A')");
    const Value found = GetValorTabela("dorvel_ven.romaneio r", "r.sequencial_romaneio||' '||r.data",
                                       "sequencial_romaneio", "", Value(std::int64_t(1234)));
    EXPECT_EQ(found.toString(), "1234 05/03/2026");
    EXPECT_TRUE(GetValorTabela("dorvel_ven.romaneio r", "r.sequencial_romaneio", "sequencial_romaneio", "",
                               Value(std::int64_t(99)))
                    .isNull());
    EXPECT_TRUE(GetValorTabela("dorvel_ven.romaneio r", "r.sequencial_romaneio", "sequencial_romaneio",
                               "situacao = 'F'", Value(std::int64_t(1234)))
                    .isNull());
    // A typed value is bound, never spliced into the text: it finds nothing
    // on the embedded engine; the server refuses it as a number, as Oracle does.
    const auto spliceAttempt = [] {
        return GetValorTabela("dorvel_ven.romaneio r", "r.sequencial_romaneio", "sequencial_romaneio", "",
                              Value("1234 or 1=1"));
    };
    if (db.engine() == testsupport::Engine::Server) {
        try {
            // The lookup runs while the message is being built, so its exception reaches the
            // handler before a failure is recorded.
            ADD_FAILURE() << "found " << spliceAttempt().toString();
        } catch (const DatabaseError& e) {
            EXPECT_EQ(e.code(), "22P02") << e.what();
        }
    } else {
        EXPECT_TRUE(spliceAttempt().isNull());
    }
}

// The helper takes no company, so the update must hit company 1, the one SetUp chose. A missing
// logo and bytes that are no image both give no value.
TEST_F(QueryHelpers, GetLogoEmpresaDecodesOrGivesNothing) {
    EXPECT_FALSE(GetLogoEmpresa().has_value());  // company 1 has no logo

    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    Query q;
    q.setText("update dorvel_fis.empresa set logotipo = :logo where codigo_empresa = 1");
    q.bind("logo", Blob(png.begin(), png.end()));
    q.execute();
    auto logo = GetLogoEmpresa();
    ASSERT_TRUE(logo.has_value());
    EXPECT_EQ(logo->size(), QSize(8, 4));

    q.bind("logo", Blob{'n', 'o', 't', ' ', 'p', 'n', 'g'});
    q.execute();
    EXPECT_FALSE(GetLogoEmpresa().has_value());
}

// With both clauses off the query opens with nothing bound and counts all three companies.
// Switching MAX on changes the text, which closes the query and brings maximo back; bound as 2, it
// leaves two companies.
TEST_F(QueryHelpers, SwitchedOffClauseLosesItsParameters) {
    Query q;
    q.setLines({"select count(*) n from dorvel_fis.empresa where 1=1",
                "/*MIN(I)*/ and codigo_empresa >= :minimo /*MIN(F)*/",
                "/*MAX(I)*/ and codigo_empresa <= :maximo /*MAX(F)*/"});
    AtivaClausulas(q, {"MIN", "MAX"}, false);
    EXPECT_TRUE(q.parameterNames().empty());
    q.open();
    EXPECT_EQ(q.field("n").toInt(), 3);
    AtivaClausulas(q, {"MAX"}, true);
    EXPECT_FALSE(q.isOpen());
    EXPECT_EQ(q.parameterNames(), (std::vector<std::string>{"maximo"}));
    q.bind("MAXIMO", 2.0);
    q.open();
    EXPECT_EQ(q.field("n").toInt(), 2);
}
