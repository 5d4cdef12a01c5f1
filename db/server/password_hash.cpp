/*
 * Derives, creates and checks salted password hashes. Creating a hash draws a new salt and
 * checking one reuses the stored salt, but both go through the same derivation, which keys one
 * HMAC object with the password and runs it once per iteration of each 32-byte block. A change to
 * the bytes the derivation produces would make existing hashes stop matching.
 */
#include "db/server/password_hash.h"

#include <QRandomGenerator>

// SHA256_CTX is the one libcrypto interface that lets a digest state be
// copied without an allocation; PBKDF2 copies two of them per iteration.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

#include <array>
#include <cstring>
#include <stdexcept>

namespace dorvel::embedded {
namespace {

using Digest = std::array<unsigned char, SHA256_DIGEST_LENGTH>;

// HMAC-SHA256 with one key: the states after the inner and the outer key
// block are computed once, so each HMAC costs two compressions of the
// message instead of four. Wipes its key material when destroyed.
class KeyedSha256 {
public:
    explicit KeyedSha256(std::string_view key) {
        // HMAC wants a key of exactly one 64-byte block. A longer key is replaced by its 32-byte
        // digest, and the zero initialisation pads whatever is shorter.
        std::array<unsigned char, SHA256_CBLOCK> block{};
        if (key.size() > block.size())
            SHA256(reinterpret_cast<const unsigned char*>(key.data()), key.size(), block.data());
        else std::memcpy(block.data(), key.data(), key.size());
        for (unsigned char& c : block) c ^= 0x36;
        SHA256_Init(&inner_);
        SHA256_Update(&inner_, block.data(), block.size());
        // One pass removes the inner pad and applies the outer one: k ^ 0x36 ^ 0x36 ^ 0x5c leaves
        // k ^ 0x5c.
        for (unsigned char& c : block) c ^= 0x36 ^ 0x5c;
        SHA256_Init(&outer_);
        SHA256_Update(&outer_, block.data(), block.size());
        OPENSSL_cleanse(block.data(), block.size());
    }
    ~KeyedSha256() {
        OPENSSL_cleanse(&inner_, sizeof inner_);
        OPENSSL_cleanse(&outer_, sizeof outer_);
    }
    KeyedSha256(const KeyedSha256&) = delete;
    KeyedSha256& operator=(const KeyedSha256&) = delete;

    // HMAC of first followed by second.
    void mac(const unsigned char* first, std::size_t firstSize, const unsigned char* second, std::size_t secondSize,
             Digest& out) const {
        // The work happens on a copy, so the keyed states stay as the constructor left them and
        // serve the next call.
        SHA256_CTX context = inner_;
        SHA256_Update(&context, first, firstSize);
        SHA256_Update(&context, second, secondSize);
        // Both inputs are absorbed before out is written, so out may be the same buffer as first.
        // The iteration loop in pbkdf2Sha256 relies on this when it passes u as both.
        SHA256_Final(out.data(), &context);
        context = outer_;
        SHA256_Update(&context, out.data(), out.size());
        SHA256_Final(out.data(), &context);
        OPENSSL_cleanse(&context, sizeof context);
    }

private:
    SHA256_CTX inner_;
    SHA256_CTX outer_;
};

}  // namespace

QByteArray pbkdf2Sha256(std::string_view password, const QByteArray& salt, int iterations, int length) {
    if (iterations < 1 || length < 1) throw std::invalid_argument("PBKDF2 needs at least one iteration and one byte");
    const KeyedSha256 hmac(password);
    const auto* saltBytes = reinterpret_cast<const unsigned char*>(salt.constData());
    QByteArray derived(length, Qt::Uninitialized);
    Digest u{}, block{};
    // Each pass yields one 32-byte block, numbered from 1. For a length of 40, block 1 fills bytes
    // 0 to 31 and block 2 gives only its first 8 bytes.
    for (int offset = 0, index = 1; offset < length; offset += int(block.size()), ++index) {
        // The block number goes in with its high byte first, so block 1 is 0, 0, 0, 1 on any
        // machine.
        const unsigned char counter[4] = {static_cast<unsigned char>(index >> 24),
                                          static_cast<unsigned char>(index >> 16),
                                          static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        hmac.mac(saltBytes, std::size_t(salt.size()), counter, sizeof counter, u);
        block = u;
        // Starts at 1 because the salted HMAC above was already the first iteration; with
        // iterations equal to 1 the loop does not run.
        for (int i = 1; i < iterations; ++i) {
            hmac.mac(u.data(), u.size(), nullptr, 0, u);
            for (std::size_t k = 0; k < block.size(); ++k) block[k] ^= u[k];
        }
        std::memcpy(derived.data() + offset, block.data(),
                    std::min<std::size_t>(block.size(), std::size_t(length - offset)));
    }
    OPENSSL_cleanse(u.data(), u.size());
    OPENSSL_cleanse(block.data(), block.size());
    return derived;
}

PasswordHash hashPassword(std::string_view password, int iterations) {
    PasswordHash result;
    result.salt.resize(kPasswordSaltBytes);
    // The count is in 32-bit words, 16 / 4 = 4 here. A salt size that is not a multiple of 4 would
    // leave its last bytes unfilled.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(result.salt.data()),
                                          kPasswordSaltBytes / static_cast<int>(sizeof(quint32)));
    result.iterations = iterations;
    result.hash = pbkdf2Sha256(password, result.salt, iterations, kPasswordHashBytes);
    return result;
}

bool verifyPassword(std::string_view password, const PasswordHash& stored) {
    // pbkdf2Sha256 would throw on these values; here a default-constructed or incomplete record
    // simply matches no password.
    if (stored.iterations < 1 || stored.hash.isEmpty()) return false;
    const QByteArray computed =
        pbkdf2Sha256(password, stored.salt, stored.iterations, static_cast<int>(stored.hash.size()));
    // Differences are collected over the whole hash, so the loop does not end at the first wrong
    // byte. The computed hash has the stored one's length, which keeps both indexes in range.
    unsigned char difference = 0;
    for (qsizetype k = 0; k < computed.size(); ++k)
        difference |= static_cast<unsigned char>(computed[k] ^ stored.hash[k]);
    return difference == 0;
}

}  // namespace dorvel::embedded
