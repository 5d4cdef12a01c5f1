#include "db/server/password_hash.h"

#include <QRandomGenerator>

#include <openssl/err.h>
#include <openssl/evp.h>

#include <stdexcept>

namespace dorvel::embedded {

QByteArray pbkdf2Sha256(std::string_view password, const QByteArray& salt, int iterations, int length)
{
    if (iterations < 1 || length < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration and one byte");
    QByteArray derived(length, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), length, reinterpret_cast<unsigned char*>(derived.data())) != 1)
    {
        const char* reason = ERR_reason_error_string(ERR_get_error());
        throw std::runtime_error(std::string("PBKDF2 failed in libcrypto: ") + (reason ? reason : "no reason given"));
    }
    return derived;
}

PasswordHash hashPassword(std::string_view password, int iterations)
{
    PasswordHash result;
    result.salt.resize(kPasswordSaltBytes);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(result.salt.data()),
                                          kPasswordSaltBytes / static_cast<int>(sizeof(quint32)));
    result.iterations = iterations;
    result.hash = pbkdf2Sha256(password, result.salt, iterations, kPasswordHashBytes);
    return result;
}

bool verifyPassword(std::string_view password, const PasswordHash& stored)
{
    if (stored.iterations < 1 || stored.hash.isEmpty()) return false;
    const QByteArray computed =
        pbkdf2Sha256(password, stored.salt, stored.iterations, static_cast<int>(stored.hash.size()));
    unsigned char difference = 0;
    for (qsizetype k = 0; k < computed.size(); ++k)
        difference |= static_cast<unsigned char>(computed[k] ^ stored.hash[k]);
    return difference == 0;
}

}  // namespace dorvel::embedded
