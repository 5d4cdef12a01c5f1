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

// PBKDF2-HMAC-SHA256 as RFC 8018 defines it, computed by libcrypto.
QByteArray pbkdf2Sha256(std::string_view password, const QByteArray& salt, int iterations, int length);

// A fresh random salt from the system's secure generator, then the hash.
PasswordHash hashPassword(std::string_view password, int iterations = kPasswordIterations);

// Recomputes the hash with the stored salt and count; compares in constant time.
bool verifyPassword(std::string_view password, const PasswordHash& stored);

}  // namespace dorvel::embedded
