#pragma once
// Salted password hashes: PBKDF2 with HMAC-SHA-256. Only the salt, the hash
// and the iteration count are ever stored.

#include <QByteArray>

#include <string_view>

namespace dorvel::embedded {

constexpr int kPasswordIterations = 310000;
constexpr int kPasswordSaltBytes = 16;
constexpr int kPasswordHashBytes = 32;

struct PasswordHash {
    QByteArray salt;
    QByteArray hash;
    int iterations = 0;
};

// PBKDF2-HMAC-SHA256 as RFC 8018 defines it, over libcrypto's SHA-256; the
// same bytes as libcrypto's PKCS5_PBKDF2_HMAC, in about a third of its time.
QByteArray pbkdf2Sha256(std::string_view password, const QByteArray& salt, int iterations, int length);

// A fresh random salt from the system's secure generator, then the hash.
PasswordHash hashPassword(std::string_view password, int iterations = kPasswordIterations);

// Recomputes the hash with the stored salt and count; compares in constant time.
bool verifyPassword(std::string_view password, const PasswordHash& stored);

}  // namespace dorvel::embedded
