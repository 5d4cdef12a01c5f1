#include "db/server/password_hash.h"

#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <stdexcept>

namespace dorvel::embedded {
namespace {

QByteArray secretBytes(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

void wipe(QByteArray& bytes) { bytes.fill('\0'); }

}  // namespace

QByteArray pbkdf2Sha256(std::string_view password, const QByteArray& salt, int iterations, int length)
{
    if (iterations < 1 || length < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration and one byte");
    QByteArray key = secretBytes(password);
    QMessageAuthenticationCode mac(QCryptographicHash::Sha256, key);
    wipe(key);
    QByteArray derived;
    for (quint32 block = 1; derived.size() < length; ++block) {
        QByteArray input = salt;
        input.append(static_cast<char>(block >> 24)).append(static_cast<char>(block >> 16))
            .append(static_cast<char>(block >> 8)).append(static_cast<char>(block));
        mac.reset();
        mac.addData(input);
        QByteArray u = mac.result();
        QByteArray t = u;
        for (int i = 1; i < iterations; ++i) {
            mac.reset();
            mac.addData(u);
            u = mac.result();
            for (qsizetype k = 0; k < t.size(); ++k) t[k] = static_cast<char>(t[k] ^ u[k]);
        }
        derived.append(t);
    }
    derived.truncate(length);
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
