// What may be shown of a database address: its passwords never, whatever
// shape the address has.
#include "platform/db/address_secrets.h"

#include <gtest/gtest.h>

using platform::db::shownAddress;
using platform::db::withoutAddressSecrets;

TEST(AddressSecrets, PasswordsReadAsStarsWhateverTheAddressLooksLike) {
    struct Case {
        const char* address;
        const char* shown;
    };
    const Case cases[] = {
        {"/srv/erp/db", "/srv/erp/db"},
        {"postgresql://demo@db.local/erp", "postgresql://demo@db.local/erp"},
        {"postgresql://demo:S3cret@db.local/erp", "postgresql://demo:***@db.local/erp"},
        {"postgresql://demo:S3cr%zzX@db.local:5432/erp", "postgresql://demo:***@db.local:5432/erp"},
        {"postgresq://demo:a@b@c/erp", "postgresq://demo:***@c/erp"},  // '@' inside a password not encoded
        {"postgresql://db.local/erp?sslmode=require&password=S3cret&user=x",
         "postgresql://db.local/erp?sslmode=require&password=***&user=x"},
        {"host=db.local password=S3cret dbname=erp", "host=db.local password=*** dbname=erp"},
        {"host=db.local PASSWORD = 'S3 cret\\' x' dbname=erp", "host=db.local PASSWORD = *** dbname=erp"},
        {"host=db.local password=", "host=db.local password="},
        {"host=db.local oldpassword=x", "host=db.local oldpassword=x"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownAddress(c.address), c.shown) << c.address;
}

TEST(AddressSecrets, AMessageLosesThePasswordAsWrittenAndAsDecoded) {
    const std::string address = "postgresql://demo:S3cr%2Fet@db.local/erp";
    EXPECT_EQ(withoutAddressSecrets("invalid token \"S3cr%2Fet\" and S3cr/et", address),
              "invalid token \"***\" and ***");
    EXPECT_EQ(withoutAddressSecrets("missing \"=\" after \"S3 cret\"", "host=x password='S3 cret'"),
              "missing \"=\" after \"***\"");
    EXPECT_EQ(withoutAddressSecrets("nothing secret here", "postgresql://demo@db.local/erp"), "nothing secret here");
}
