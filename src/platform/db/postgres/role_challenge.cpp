/*
 * Derives the keys and proofs of the role challenge and converts bytes to and from hexadecimal.
 * The stored key and the proof both start from clientKey, so they match only when password, salt
 * and iteration count are the same on both sides. OpenSSL does the cryptography, and its reported
 * failures become exceptions.
 */
#include "platform/db/postgres/role_challenge.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <stdexcept>

namespace platform::db::postgres {
namespace {

constexpr std::size_t kKeyBytes = SHA256_DIGEST_LENGTH;

// Key material wiped when it goes.
struct SecretBytes {
    Bytes bytes;
    explicit SecretBytes(std::size_t size) : bytes(size) {}
    // OPENSSL_cleanse is used because a compiler may drop a plain memset on memory about to be
    // freed. It also runs when an exception leaves the scope.
    ~SecretBytes() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

Bytes hmacSha256(const Bytes& key, const Bytes& message) {
    Bytes out(kKeyBytes);
    unsigned int length = 0;
    // HMAC writes 32 bytes for SHA-256, exactly the size of out, so the returned length needs no
    // further use.
    if (!HMAC(EVP_sha256(), key.data(), int(key.size()), message.data(), message.size(), out.data(), &length))
        throw std::runtime_error("HMAC-SHA-256 failed");
    return out;
}

Bytes sha256(const Bytes& data) {
    Bytes out(kKeyBytes);
    SHA256(data.data(), data.size(), out.data());
    return out;
}

// clientKey = HMAC(PBKDF2(password, salt, iterations), "Client Key"), into out.
void clientKey(std::string_view password, const Bytes& salt, int iterations, Bytes& out) {
    if (iterations <= 0) throw std::invalid_argument("the role's iteration count must be positive");
    SecretBytes salted(kKeyBytes);
    if (PKCS5_PBKDF2_HMAC(password.data(), int(password.size()), salt.data(), int(salt.size()), iterations,
                          EVP_sha256(), int(kKeyBytes), salted.bytes.data()) != 1)
        throw std::runtime_error("PBKDF2 failed");
    static const std::string_view label = "Client Key";
    // The label goes in as its 10 characters without a terminating zero; one byte more would
    // change every derived key.
    out = hmacSha256(salted.bytes, Bytes(label.begin(), label.end()));
}

}  // namespace

RoleVerifier makeRoleVerifier(std::string_view password, int iterations) {
    RoleVerifier verifier;
    // The salt must be filled before the key is derived from it, and is kept with the count
    // because the key cannot be computed again without both.
    verifier.salt.resize(16);
    if (RAND_bytes(verifier.salt.data(), int(verifier.salt.size())) != 1) throw std::runtime_error("no random bytes");
    verifier.iterations = iterations;
    verifier.storedKey = roleStoredKey(password, verifier.salt, iterations);
    return verifier;
}

Bytes roleStoredKey(std::string_view password, const Bytes& salt, int iterations) {
    // Starts empty: clientKey moves its result in, so the destructor wipes that very buffer.
    SecretBytes key(0);
    clientKey(password, salt, iterations, key.bytes);
    return sha256(key.bytes);
}

Bytes roleProof(std::string_view password, const Bytes& salt, int iterations, const Bytes& nonce,
                std::string_view role) {
    SecretBytes key(0);
    clientKey(password, salt, iterations, key.bytes);
    Bytes message = nonce;
    // The role's bytes are signed as given, so a different letter case gives a different proof.
    message.insert(message.end(), role.begin(), role.end());
    const Bytes signature = hmacSha256(sha256(key.bytes), message);
    Bytes proof(kKeyBytes);
    for (std::size_t i = 0; i < proof.size(); ++i) proof[i] = key.bytes[i] ^ signature[i];
    return proof;
}

// Each byte gives two lower-case digits, the leading zero included: 10 becomes "0a".
std::string toHex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (std::uint8_t b : bytes) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

// Accepts both letter cases, so "1F" and "1f" both give 1 * 16 + 15 = 31. An empty text gives no
// bytes, and an odd length is refused before any digit is read.
Bytes fromHex(std::string_view hex) {
    const auto nibble = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        throw std::invalid_argument("not a hexadecimal text");
    };
    if (hex.size() % 2) throw std::invalid_argument("not a hexadecimal text");
    Bytes out(hex.size() / 2);
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = std::uint8_t(nibble(hex[2 * i]) * 16 + nibble(hex[2 * i + 1]));
    return out;
}

}  // namespace platform::db::postgres
