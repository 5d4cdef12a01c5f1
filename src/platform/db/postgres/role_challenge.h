#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::db::postgres {

// SET ROLE ... IDENTIFIED BY on the server without the password ever
// reaching it, in a statement, a log or an error message (as SCRAM does
// for logins):
// - the database keeps, per role, a random salt, an iteration count and
//   storedKey = SHA-256(clientKey), where clientKey = HMAC-SHA-256(
//   PBKDF2-HMAC-SHA-256(password, salt, iterations), "Client Key");
// - the session asks for a challenge: the salt, the count and a one-time
//   random nonce the server keeps for this session;
// - it answers with proof = clientKey XOR HMAC-SHA-256(storedKey,
//   nonce || ROLE), which the server checks by taking clientKey back out
//   and hashing it. A proof that reaches a log is worth nothing once its
//   nonce is used, and the stored key alone cannot make one.
using Bytes = std::vector<std::uint8_t>;

// The database's functions of the exchange, each taking the role's name
// (as the statement writes it) first.
struct RoleRoutines {
    std::string challenge;  // (role) -> 'salt:iterations:nonce', salt and nonce in hexadecimal
    std::string enable;     // (role, proof in hexadecimal): checks the proof, lets the session take on the role
    std::string release;    // (role): takes that leave back once the session has the role
};

struct RoleVerifier {
    Bytes salt;
    int iterations = 0;
    Bytes storedKey;
};

// What the database keeps for a role whose password is password (a new
// random salt).
RoleVerifier makeRoleVerifier(std::string_view password, int iterations);

// The stored key that password, salt and iterations make.
Bytes roleStoredKey(std::string_view password, const Bytes& salt, int iterations);

// The answer to a challenge for role (as the server names it, upper case).
Bytes roleProof(std::string_view password, const Bytes& salt, int iterations, const Bytes& nonce,
                std::string_view role);

std::string toHex(const Bytes& bytes);
// Throws std::invalid_argument for a text that is not hexadecimal.
Bytes fromHex(std::string_view hex);

}  // namespace platform::db::postgres
