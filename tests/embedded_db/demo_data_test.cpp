// The demo generator: deterministic per seed, both report branches and every
// fallback represented, logos that decode, users, permissions and the role
// password kept outside the database.
#include "embdb_fixture.h"

#include "db/accounts.h"
#include "db/catalogue/catalogue.h"
#include "db/demo/demo_data.h"
#include "db/erp_database.h"
#include "platform/db/sqlite/sqlite_statement.h"

#include <QCryptographicHash>
#include <QImage>

#include <sys/stat.h>

#include <vector>

using namespace dorvel::embedded;
using platform::db::sqlite::Statement;
using namespace embdb_test;

namespace {

// Only the path is put together here; the subfolder is not created. A build that receives it
// therefore starts from a folder that does not exist yet.
std::filesystem::path folderIn(const QTemporaryDir& dir, const std::string& name) {
    return std::filesystem::path(dir.path().toStdString()) / name;
}

// A digest of every row of the stored tables, read in key order.
QByteArray checksum(const std::filesystem::path& dir) {
    // Opens a connection of its own, so the digest covers what is stored in the folder and not the
    // state of some other open connection.
    AttachedDatabase db(dir);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const std::string& table : dorvel::catalogue::sharedTableNames()) {
        // Without an ORDER BY, SQLite may return rows in whatever order its plan yields, and two
        // equal databases could hash differently. The 1 and 2 are column positions, so a table
        // listed here needs at least two columns or the statement fails to prepare.
        Statement rows(db.handle(), "SELECT * FROM " + table + " ORDER BY 1, 2");
        const int columns = sqlite3_column_count(rows.handle());
        while (rows.step()) {
            for (int c = 0; c < columns; ++c) {
                // NULL gets a marker of its own, otherwise it would hash the same as an empty
                // string and a lost value could go unnoticed.
                const std::string cell = rows.isNull(c) ? std::string("\x01NULL") : rows.blob(c);
                hash.addData(QByteArrayView(cell.data(), static_cast<qsizetype>(cell.size())));
                // The separator closes each cell, so the boundaries count too: the cells "ab" and
                // "c" give another digest than "a" and "bc", though their joined text is equal.
                hash.addData(QByteArrayView("\x1f", 1));
            }
        }
    }
    return hash.result().toHex();
}

// The lot count is repeated as an exact figure in HoldsTheRowsAMeatPackersReportNeeds, and the
// password in the login test, so change them together. Tests that need something else adjust the
// returned copy.
DemoOptions smallDemo(std::uint64_t seed) {
    DemoOptions options;
    options.lots = 6000;
    options.seed = seed;
    options.password = "senha-demo";
    return options;
}

}  // namespace

// The 6000-lot database is built once and shared by the tests of this suite, because building it
// for each one would repeat the same work. A test that altered the folder would change what the
// later ones see, so tests that build or replace databases use a temporary folder of their own.
class DemoData : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Has to come before the build, since folder() dereferences dir_.
        dir_ = new QTemporaryDir;
        std::vector<double> fractions;
        // The progress callback is tested along the way: a status must always have a text, and the
        // fractions are kept to be checked once the build has returned.
        buildDemoDatabase(folder(), smallDemo(7), [&](const std::string& status, double fraction) {
            EXPECT_FALSE(status.empty());
            fractions.push_back(fraction);
        });
        // Stops here when no progress was reported, because back() on an empty vector is
        // undefined.
        ASSERT_FALSE(fractions.empty());
        // Progress may stand still but not run backwards: 0.2, 0.2, 0.5 passes, while 0.5, 0.2
        // fails.
        for (std::size_t i = 1; i < fractions.size(); ++i) EXPECT_GE(fractions[i], fractions[i - 1]);
        // Compared exactly, so the last report has to be 1.0 itself; ending on 0.999 fails.
        EXPECT_EQ(fractions.back(), 1.0);
    }
    // Destroying the QTemporaryDir also removes the folder and its database files from disk.
    static void TearDownTestSuite() { delete dir_; }
    static std::filesystem::path folder() { return folderIn(*dir_, "demo"); }

    // Static because GoogleTest creates a new fixture object for each test, while SetUpTestSuite
    // runs before the first of them exists.
    static QTemporaryDir* dir_;
};
QTemporaryDir* DemoData::dir_ = nullptr;

TEST_F(DemoData, TheSameSeedGivesTheSameDataAndAnotherSeedOtherData) {
    QTemporaryDir dir;
    buildDemoDatabase(folderIn(dir, "same"), smallDemo(7));
    buildDemoDatabase(folderIn(dir, "other"), smallDemo(8));
    // The reference is the suite's own database, built with seed 7 in a different folder, so a
    // result that depended on the folder or on the run would show up as a difference.
    const QByteArray original = checksum(folder());
    EXPECT_EQ(checksum(folderIn(dir, "same")), original);
    EXPECT_NE(checksum(folderIn(dir, "other")), original);
}

TEST_F(DemoData, HoldsTheRowsAMeatPackersReportNeeds) {
    AttachedDatabase db(folder());
    sqlite3* h = db.handle();
    // The description is printed when a count is zero, so a failure names the kind of row that is
    // missing instead of showing only SQL.
    struct Fact {
        const char* what;
        const char* countSql;
    };
    // Several facts mirror the R203 query: lots with a traced origin feed its first branch, lots
    // without one its second, and a reception with two traced items of one product exercises the
    // min() that picks one of them. GLOB compares the manifest number as text, so 10, 104 and 1000
    // match '10*' but 9 and 210 do not.
    const Fact facts[] = {
        {"shipped lots with a traced origin on a reception with slaughter traceability",
         "SELECT count(*) FROM dorvel_pcp.lote_entrada l JOIN dorvel_pcp.recepcao_item_rastreado ri "
         "ON ri.id_recepcao_item_rastreado = l.id_rastreio_origem JOIN dorvel_ven.recepcao_produto r "
         "ON r.id_recepcao_produto = ri.id_recepcao_produto WHERE r.utiliza_rastreabilidade_abate = 1 "
         "AND l.id_item_pedido_lote IS NOT NULL"},
        {"shipped lots without a traced origin",
         "SELECT count(*) FROM dorvel_pcp.lote_entrada WHERE id_rastreio_origem IS NULL AND id_item_pedido_lote IS NOT "
         "NULL"},
        {"untraced lots that came from a reception",
         "SELECT count(*) FROM dorvel_pcp.lote_entrada WHERE id_rastreio_origem IS NULL AND id_recepcao_origem IS NOT "
         "NULL"},
        {"lots in stock", "SELECT count(*) FROM dorvel_pcp.lote_entrada WHERE id_item_pedido_lote IS NULL"},
        {"traced items falling back to the supplier's SIF",
         "SELECT count(*) FROM dorvel_pcp.recepcao_item_rastreado ri JOIN dorvel_ven.recepcao_produto r "
         "USING (id_recepcao_produto) JOIN dorvel_mat.fornecedor f ON f.id_entidade = r.id_entidade "
         "WHERE ri.sif IS NULL AND f.sif IS NOT NULL AND r.utiliza_rastreabilidade_abate = 1"},
        {"traced items without a production date",
         "SELECT count(*) FROM dorvel_pcp.recepcao_item_rastreado WHERE data_producao IS NULL"},
        {"traced items without certificate type or document",
         "SELECT count(*) FROM dorvel_pcp.recepcao_item_rastreado WHERE tipo IS NULL OR documento IS NULL"},
        {"production-table items without SIF", "SELECT count(*) FROM dorvel_pcp.item_tabela_pcp WHERE sif IS NULL"},
        {"untraced shipped lots of a reception that holds two traced items of their product",
         "SELECT count(*) FROM dorvel_pcp.lote_entrada l WHERE l.id_rastreio_origem IS NULL "
         "AND l.id_item_pedido_lote IS NOT NULL AND (SELECT count(*) FROM dorvel_pcp.recepcao_item_rastreado ri "
         "WHERE ri.id_recepcao_produto = l.id_recepcao_origem AND ri.sequencial_produto = l.sequencial_produto) >= 2"},
        {"GTA receptions", "SELECT count(*) FROM dorvel_ven.recepcao_produto WHERE tipo_certificado = 'GTA'"},
        {"CSN receptions", "SELECT count(*) FROM dorvel_ven.recepcao_produto WHERE tipo_certificado = 'CSN'"},
        {"open manifests", "SELECT count(*) FROM dorvel_ven.romaneio WHERE situacao = 'A' AND data_saida IS NOT NULL"},
        {"closed manifests with a seal",
         "SELECT count(*) FROM dorvel_ven.romaneio WHERE situacao = 'F' AND lacre_inspecao IS NOT NULL"},
        {"orders waiting for billing", "SELECT count(*) FROM dorvel_ven.pedido WHERE data_faturamento IS NULL"},
        {"suppliers with SIF", "SELECT count(*) FROM dorvel_mat.fornecedor WHERE sif IS NOT NULL"},
        {"departures at midnight (stored as the day)",
         "SELECT count(*) FROM dorvel_ven.romaneio WHERE data_saida GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"},
        {"manifest numbers that start with 10",
         "SELECT count(*) FROM dorvel_ven.romaneio WHERE sequencial_romaneio "
         "GLOB '10*'"},
        {"manifest numbers that do not",
         "SELECT count(*) FROM dorvel_ven.romaneio WHERE sequencial_romaneio NOT "
         "GLOB '10*'"},
    };
    for (const auto& fact : facts) EXPECT_GT(number(h, fact.countSql), 0) << fact.what;

    // The first seven characters of a stored date are its month: '2026-03-15' gives '2026-03'.
    // Orders not yet billed hold NULL, which count(DISTINCT) ignores, so they do not pass for a
    // month.
    EXPECT_GE(number(h, "SELECT count(DISTINCT substr(data_faturamento, 1, 7)) FROM dorvel_ven.pedido"), 5);
    // ISO dates sort as text in calendar order, and min and max skip NULL. The upper bound also
    // relies on billings being stored without a time, as '2026-06-30 10:00:00' would compare
    // greater than '2026-06-30'.
    EXPECT_EQ(value(h,
                    "SELECT min(data_faturamento) >= '2026-01-01' AND max(data_faturamento) <= '2026-06-30' "
                    "FROM dorvel_ven.pedido"),
              "1");
    EXPECT_EQ(number(h, "SELECT count(*) FROM dorvel_pcp.lote_entrada"), 6000);
    // NOT GLOB on NULL yields NULL, so only values present in another form are counted, not
    // missing ones.
    EXPECT_EQ(number(h,
                     "SELECT count(*) FROM dorvel_pcp.lote_entrada WHERE data_impressa NOT GLOB "
                     "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"),
              0);
    // The manifest's own date follows the opposite rule to data_impressa and must carry a time; a
    // bare '2026-03-02' would be counted here.
    EXPECT_EQ(number(h,
                     "SELECT count(*) FROM dorvel_ven.romaneio WHERE data NOT GLOB "
                     "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'"),
              0);
    // The billings the generator wrote at midnight with their time are
    // stored as the day, as every date of the database.
    EXPECT_EQ(number(h,
                     "SELECT count(*) FROM dorvel_ven.pedido WHERE data_faturamento NOT GLOB "
                     "'[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'"),
              0);
    // data_saida may hold a day or a day with a time, but midnight is reduced to the day:
    // '2026-03-02', not '2026-03-02 00:00:00'.
    EXPECT_EQ(number(h, "SELECT count(*) FROM dorvel_ven.romaneio WHERE data_saida GLOB '* 00:00:00'"), 0);
    EXPECT_EQ(value(h, "SELECT count(*) FROM dorvel_ven.produto WHERE descricao = 'Picanha bovina resfriada'"), "1");
    EXPECT_EQ(value(h, "SELECT count(*) FROM dorvel_ven.produto WHERE descricao LIKE 'Lombo suíno%'"), "1");
    // The shipped weight of an item is the sum of its boxes.
    EXPECT_EQ(number(h,
                     "SELECT count(*) FROM dorvel_ven.item_pedido i WHERE EXISTS (SELECT 1 FROM "
                     "dorvel_ven.item_pedido_lote x WHERE x.sequencial_item_pedido = i.sequencial_item_pedido) AND "
                     "abs(i.peso - (SELECT sum(peso) FROM dorvel_ven.item_pedido_lote x WHERE "
                     "x.sequencial_item_pedido = i.sequencial_item_pedido)) > 0.0005"),
              0);
}

TEST_F(DemoData, CompaniesHaveLogosThatDecodeExceptOne) {
    AttachedDatabase db(folder());
    Statement logos(db.handle(), "SELECT codigo_empresa, razao_social, logotipo FROM dorvel_fis.empresa ORDER BY 1");
    int withLogo = 0, withoutLogo = 0;
    while (logos.step()) {
        // The company without a logo is set apart before the blob is read, so that an absent
        // picture is not taken for a broken one.
        if (logos.isNull(2)) {
            ++withoutLogo;
            continue;
        }
        const std::string png = logos.blob(2);
        QImage image;
        // Naming the format makes Qt try only its PNG reader. The assertion has to stop the test,
        // since the size and pixel checks below need a decoded image.
        ASSERT_TRUE(image.loadFromData(reinterpret_cast<const uchar*>(png.data()), static_cast<int>(png.size()), "PNG"))
            << logos.text(1);
        // Strictly more than twice as wide as high: 200 by 90 passes, 180 by 90 does not.
        EXPECT_GT(image.width(), 2 * image.height()) << "a logo is wide, as the report header's box";
        // Compares a point inside the emblem with one near the corner. The image must be at least
        // 46 pixels on each side for the first point to exist.
        EXPECT_NE(image.pixel(45, 45), image.pixel(2, 2)) << "the emblem is drawn";
        ++withLogo;
    }
    EXPECT_GE(withLogo, 3);
    EXPECT_EQ(withoutLogo, 1);
}

TEST_F(DemoData, UsersSeeSomeCompaniesAndTheRolePasswordStaysOutside) {
    AttachedDatabase db(folder());
    EXPECT_TRUE(verifyLogin(db.handle(), "demo", "senha-demo"));
    EXPECT_TRUE(verifyLogin(db.handle(), "gerente", "senha-demo"));
    // The user name must not work as its own password.
    EXPECT_FALSE(verifyLogin(db.handle(), "demo", "demo"));
    const std::int64_t companies = number(db.handle(), "SELECT count(*) FROM dorvel_fis.empresa");
    const std::int64_t demoSees =
        number(db.handle(), "SELECT count(*) FROM dorvel.permissao_empresa WHERE usuario = 'DEMO'");
    EXPECT_GT(demoSees, 0);
    // Together with the check above, DEMO sees at least one company but not all, so filtering by
    // permission has a visible effect; GERENTE has as many permissions as there are companies.
    EXPECT_LT(demoSees, companies);
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM dorvel.permissao_empresa WHERE usuario = 'GERENTE'"),
              companies);

    const auto secretFile = folder() / dorvel::kRoleSecretFile;
    // The struct keyword is needed because the function stat has the same name as the type.
    struct stat info {};
    ASSERT_EQ(::stat(secretFile.c_str(), &info), 0);
    // The mask removes the file type bits: 0100600 & 0777 leaves 0600, which is read and write for
    // the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::string secret;
    {
        std::FILE* f = std::fopen(secretFile.c_str(), "r");
        ASSERT_NE(f, nullptr);
        // Room for the 29 characters, the newline and the terminator, 31 bytes in all, with some
        // to spare.
        char line[64] = {};
        ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
        std::fclose(f);
        secret = line;
    }
    // fgets keeps the line break, so its presence shows that the line was read whole; it is
    // removed before the password is used.
    ASSERT_EQ(secret.back(), '\n');
    secret.pop_back();
    ASSERT_EQ(secret.size(), 29u);
    EXPECT_EQ(secret.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"), std::string::npos) << secret;
    EXPECT_EQ(checkRolePassword(db.handle(), kDemoRole, secret), RoleCheck::Accepted);
    // Dropping the first character and appending one keeps the length at 29, so the refusal has to
    // come from the content and not from the size.
    EXPECT_EQ(checkRolePassword(db.handle(), kDemoRole, secret.substr(1) + "X"), RoleCheck::WrongPassword);
    // folderBytes reads the schema files and their write-ahead logs but not the secret file, so a
    // hit would mean that the password had reached the database in plain text.
    EXPECT_EQ(folderBytes(folder()).find(secret), std::string::npos);
}

TEST(DemoDataOptions, AGivenRolePasswordIsStoredOnlyAsAHash) {
    QTemporaryDir dir;
    DemoOptions options = smallDemo(3);
    // Nothing in this test depends on the number of lots, so a small build is enough.
    options.lots = 50;
    options.rolePassword = "ROLEPASSWORDGIVEN000000000001";
    buildDemoDatabase(folderIn(dir, "db"), options);
    // A caller who supplies the password already knows it, so no secret file is written; the file
    // appears when rolePassword is left empty.
    EXPECT_FALSE(std::filesystem::exists(folderIn(dir, "db") / dorvel::kRoleSecretFile));
    AttachedDatabase db(folderIn(dir, "db"));
    EXPECT_EQ(checkRolePassword(db.handle(), "dorvel_user", options.rolePassword), RoleCheck::Accepted);
}

TEST(DemoDataOptions, AnExistingDatabaseIsReplacedOnlyWhenAsked) {
    QTemporaryDir dir;
    const auto target = folderIn(dir, "db");
    DemoOptions options = smallDemo(3);
    options.lots = 50;
    options.rolePassword = "ROLEPASSWORDGIVEN000000000001";
    buildDemoDatabase(target, options);
    // Taken before the seed changes, so a refused build that had written anything to the schema
    // files or their logs would show as a difference.
    const std::string before = folderBytes(target);

    options.seed = 4;
    EXPECT_THROW(buildDemoDatabase(target, options), std::runtime_error);
    EXPECT_EQ(folderBytes(target), before) << "a refused build touched the existing files";

    options.replaceExisting = true;
    // With no password given, the replacement has to generate one and write the secret file, which
    // the first build did not leave behind.
    options.rolePassword.clear();
    buildDemoDatabase(target, options);
    EXPECT_TRUE(std::filesystem::exists(target / dorvel::kRoleSecretFile));
    AttachedDatabase db(target);
    EXPECT_EQ(checkRolePassword(db.handle(), kDemoRole, "ROLEPASSWORDGIVEN000000000001"), RoleCheck::WrongPassword)
        << "the replaced database kept the old role password";
    EXPECT_NE(checksum(target), QByteArray()) << "the replacement is readable";
}

// A replacement that fails part way (here: stopped while building its
// indexes, as a full disk would stop it) leaves the old database as it was.
TEST(DemoDataOptions, AFailedReplacementKeepsTheOldDatabase) {
    QTemporaryDir dir;
    const auto target = folderIn(dir, "db");
    DemoOptions options = smallDemo(3);
    options.lots = 50;
    buildDemoDatabase(target, options);
    const std::string before = folderBytes(target);

    options.replaceExisting = true;
    options.seed = 4;
    // The text must equal the generator's status exactly. If that label is renamed, nothing is
    // thrown and the EXPECT_THROW below fails.
    const auto failLate = [](const std::string& status, double) {
        if (status == "Criando índices") throw std::runtime_error("No space left on device");
    };
    EXPECT_THROW(buildDemoDatabase(target, options, failLate), std::runtime_error);
    EXPECT_EQ(folderBytes(target), before) << "the failed replacement touched the old database";
    // The target must be the only entry left in the parent folder, so a partly built replacement
    // placed beside it has to be gone as well.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
        EXPECT_EQ(entry.path().filename(), "db") << "left behind: " << entry.path();

    // Database files hold password hashes: their owner alone may read them.
    for (const auto& entry : std::filesystem::directory_iterator(target)) {
        // Covers the bits 0077: a file with mode 0644 leaves 0044 and fails, one with 0600 leaves
        // none.
        const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
        EXPECT_EQ(entry.status().permissions() & others, std::filesystem::perms::none) << entry.path();
    }
}
