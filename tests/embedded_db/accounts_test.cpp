// Database users and the application role: salted PBKDF2 hashes, logins,
// company grants and SET ROLE through a session.
#include "embdb_fixture.h"

#include "db/accounts.h"
#include "db/server/password_hash.h"
#include "db/server_session.h"

#include <openssl/evp.h>

using namespace dorvel::embedded;
using namespace embdb_test;

// Checks password hashing on its own first, then the accounts and role that depend on it in an
// embedded database. Derived keys are compared with published vectors and with libcrypto, and
// PasswordHash values, which carry salt, hash and iteration count together, are verified against
// right and wrong passwords. The database tests store users, grants and a role password through
// the account functions and then read the tables, the raw files or the login result. The role is
// switched on by an SQL call, and its effect is read from the ServerSession opened on the same
// handle.
TEST(PasswordHash, Pbkdf2MatchesTheReferenceVectors) {
    // PBKDF2-HMAC-SHA256 vectors of RFC 7914, section 11.
    struct Vector {
        const char* password;
        const char* salt;
        int iterations;
        const char* hex;
    };
    // Each expected value is 128 hex digits, or 64 bytes. SHA-256 gives 32 bytes at a time, so two
    // output blocks are derived and the block counter is tested as well as the iteration loop.
    const Vector vectors[] = {
        {"passwd", "salt", 1,
         "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
        {"Password", "NaCl", 80000,
         "4ddcd8f60b98be21830cee5ef22701f9641a4418d04c0414aeff08876b34ab56"
         "a1d425a1225833549adb841b51c9b3176a272bdebba1d078478f62b397f33c8d"},
    };
    for (const auto& v : vectors)
        EXPECT_EQ(pbkdf2Sha256(v.password, QByteArray(v.salt), v.iterations, 64).toHex().toStdString(), v.hex)
            << v.password;
}

TEST(PasswordHash, Pbkdf2GivesLibcryptosBytesForEveryKeyAndOutputLength) {
    // Keys around the hash's 64-byte block (a longer key is hashed first),
    // empty and long salts, outputs that end inside, at and past a block.
    const std::string keys[] = {"",
                                "demo",
                                "senha com espaço e ç",
                                std::string(63, 'a'),
                                std::string(64, 'b'),
                                std::string(65, 'c'),
                                std::string(200, 'd')};
    // The 100-byte salt does not fit in one 64-byte hash block, so the first HMAC of each output
    // block has to process several.
    const QByteArray salts[] = {QByteArray(), QByteArray(16, '\x5a'), QByteArray(100, '\x01')};
    // The digest has 32 bytes: 31 cuts the first block short, 33 needs one byte of a second block,
    // and 96 is exactly three blocks.
    const int lengths[] = {1, 31, 32, 33, 96};
    for (const auto& key : keys)
        for (const auto& salt : salts)
            for (const int length : lengths) {
                // Sized beforehand because libcrypto writes its bytes straight into this buffer.
                QByteArray expected(length, '\0');
                // Lengths are passed explicitly, so the empty key and salt go through the same
                // call. Three iterations already exercise the chaining of rounds and keep the 105
                // combinations quick. A return value other than 1 means there is nothing to
                // compare with.
                ASSERT_EQ(PKCS5_PBKDF2_HMAC(key.data(), int(key.size()),
                                            reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()),
                                            3, EVP_sha256(), length, reinterpret_cast<unsigned char*>(expected.data())),
                          1);
                EXPECT_EQ(pbkdf2Sha256(key, salt, 3, length).toHex(), expected.toHex())
                    << "key of " << key.size() << " bytes, salt of " << salt.size() << ", " << length << " out";
            }
}

TEST(PasswordHash, HashesStoredByEarlierReleasesStillVerify) {
    // Salts and hashes as earlier releases stored them (310,000 iterations),
    // so databases in use keep their logins.
    struct Stored {
        const char* password;
        const char* saltHex;
        const char* hashHex;
    };
    const Stored stored[] = {
        {"demo", "fcbc2c98d86f3d5c44170ebe9bd0810f",
         "5fba7d8eec0ca09ab8ef67fbb4654a0fb8b68a01c799458337ce1f57143fd65d"},
        {"Contrafilé-77", "afe1d9c0cfde2c583a98eec4990905fd",
         "506a4b57694766d01997968f2c30dd42eaf2132145e0424ab6026f43bef74569"},
        {"senha com espaço e ç", "1c7d2dd14fcb22abf0351328be23b290",
         "eb16e486aad367c89e0179b2de9e4bfb9f5cf7b32dec1ad47c6aeade81edccea"},
    };
    for (const auto& s : stored) {
        // The count comes from kPasswordIterations, so this test fails if that constant moves away
        // from the count these hashes were made with.
        const PasswordHash hash{QByteArray::fromHex(s.saltHex), QByteArray::fromHex(s.hashHex), kPasswordIterations};
        EXPECT_TRUE(verifyPassword(s.password, hash)) << s.password;
        // A trailing space must count: passwords are compared untrimmed.
        EXPECT_FALSE(verifyPassword(std::string(s.password) + " ", hash)) << s.password;
    }
}

TEST(PasswordHash, EachHashHasItsOwnSaltAndOnlyItsPasswordMatches) {
    // The low count keeps the test quick. It is stored in the result, so verifyPassword needs no
    // separate argument for it.
    const PasswordHash first = hashPassword("Picanha#2026", 1000);
    const PasswordHash second = hashPassword("Picanha#2026", 1000);
    EXPECT_EQ(first.salt.size(), kPasswordSaltBytes);
    EXPECT_EQ(first.hash.size(), kPasswordHashBytes);
    // The same password hashed twice must differ in salt and therefore in hash, so equal passwords
    // cannot be spotted by comparing stored rows.
    EXPECT_NE(first.salt, second.salt);
    EXPECT_NE(first.hash, second.hash);
    EXPECT_TRUE(verifyPassword("Picanha#2026", first));
    EXPECT_TRUE(verifyPassword("Picanha#2026", second));
    EXPECT_FALSE(verifyPassword("picanha#2026", first));
    EXPECT_FALSE(verifyPassword("", first));
    // Without a second argument the hash gets the count used for real logins.
    EXPECT_EQ(hashPassword("x").iterations, kPasswordIterations);
}

class Accounts : public ::testing::Test {
protected:
    // The folder is declared first so that it outlives the connection opened on it.
    SchemaFolder folder;
    AttachedDatabase db{folder.path()};
};

TEST_F(Accounts, LoginChecksThePasswordAndIgnoresTheCaseOfTheUserName) {
    addUser(db.handle(), "Demo", "Contrafilé-77");
    struct Case {
        const char* user;
        const char* password;
        bool accepted;
    };
    // The user name matches in any case, while the password must match exactly: a changed first
    // letter, a missing accent or an empty string is refused. An unknown or empty user name gives
    // false rather than an exception.
    const Case cases[] = {
        {"DEMO", "Contrafilé-77", true},   {"demo", "Contrafilé-77", true},  {"dEmO", "Contrafilé-77", true},
        {"DEMO", "contrafilé-77", false},  {"DEMO", "Contrafile-77", false}, {"DEMO", "", false},
        {"OUTRO", "Contrafilé-77", false}, {"", "Contrafilé-77", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(verifyLogin(db.handle(), c.user, c.password), c.accepted) << c.user << " / " << c.password;
    // The name was added as "Demo" but is stored in upper case, the form later lookups are matched
    // against.
    EXPECT_EQ(value(db.handle(), "SELECT usuario FROM dorvel.usuario_banco"), "DEMO");
}

TEST_F(Accounts, AddingAUserAgainChangesItsPassword) {
    addUser(db.handle(), "faturamento", "primeira");
    // The different spelling must reach the row of the first call and replace its hash; a second
    // row would leave the old password working.
    addUser(db.handle(), "FATURAMENTO", "segunda");
    EXPECT_FALSE(verifyLogin(db.handle(), "faturamento", "primeira"));
    EXPECT_TRUE(verifyLogin(db.handle(), "faturamento", "segunda"));
    EXPECT_EQ(number(db.handle(), "SELECT count(*) FROM dorvel.usuario_banco"), 1);
}

TEST_F(Accounts, NoSecretReachesTheFiles) {
    addUser(db.handle(), "DEMO", "SenhaDoUsuario-123");
    setRolePassword(db.handle(), "DORVEL_USER", "SENHADAFUNCAO00000000000000X1");
    // Searching the raw bytes also covers places a query would not show. The two searches for
    // secrets would pass on an empty result too, so finding the role name is what proves that the
    // files were read.
    const std::string bytes = folderBytes(folder.path());
    EXPECT_EQ(bytes.find("SenhaDoUsuario-123"), std::string::npos);
    EXPECT_EQ(bytes.find("SENHADAFUNCAO00000000000000X1"), std::string::npos);
    EXPECT_NE(bytes.find("DORVEL_USER"), std::string::npos);  // the names are there, only the secrets are not
}

TEST_F(Accounts, RefusesEmptyPasswordsAndGrantsToUnknownUsers) {
    EXPECT_THROW(addUser(db.handle(), "DEMO", ""), std::invalid_argument);
    EXPECT_THROW(setRolePassword(db.handle(), "DORVEL_USER", ""), std::invalid_argument);
    EXPECT_THROW(addUser(db.handle(), "", "senha"), std::invalid_argument);
    // A grant needs an existing user, so a mistyped name is reported instead of leaving a grant
    // without an owner.
    EXPECT_THROW(grantCompany(db.handle(), "NINGUEM", 1), std::invalid_argument);
    addUser(db.handle(), "demo", "senha");
    grantCompany(db.handle(), "Demo", 4);
    // Repeating a grant with another spelling is accepted and adds nothing; a duplicate row would
    // read "DEMO:4,DEMO:4".
    grantCompany(db.handle(), "DEMO", 4);
    EXPECT_EQ(value(db.handle(), "SELECT group_concat(usuario || ':' || codigo_empresa) FROM dorvel.permissao_empresa"),
              "DEMO:4");
}

TEST_F(Accounts, SetRoleChecksTheStoredRolePassword) {
    setRolePassword(db.handle(), "dorvel_user", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012");
    ServerSession session(db.handle(), "demo");
    EXPECT_FALSE(session.enabledRole());

    // Only the last character differs from the stored password, so a comparison that stopped early
    // would let it through.
    const Outcome wrong = run(db.handle(), "SELECT ora_set_role('DORVEL_USER', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ013')");
    ASSERT_TRUE(wrong.failed());
    EXPECT_NE(wrong.error.find("ORA-01979"), std::string::npos) << wrong.error;
    EXPECT_NE(wrong.error.find("DORVEL_USER"), std::string::npos) << wrong.error;
    // Looks for the first ten characters only, so a shortened password in the message is caught as
    // well.
    EXPECT_EQ(wrong.error.find("ABCDEFGHIJ"), std::string::npos) << "the message shows the password";
    EXPECT_FALSE(session.enabledRole());

    // The password is the one stored for the real role, but an unknown role name must fail with
    // its own error before that could matter.
    const Outcome unknown = run(db.handle(), "SELECT ora_set_role('OUTRA_FUNCAO', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ012')");
    ASSERT_TRUE(unknown.failed());
    EXPECT_NE(unknown.error.find("ORA-01919"), std::string::npos) << unknown.error;

    // The role is named in lower case here and reported in upper case, so the name is folded
    // before it is looked up and kept.
    const Outcome right = run(db.handle(), "SELECT ora_set_role('dorvel_user', 'ABCDEFGHIJKLMNOPQRSTUVWXYZ012')");
    EXPECT_FALSE(right.failed()) << right.error;
    EXPECT_EQ(session.enabledRole(), "DORVEL_USER");
}
